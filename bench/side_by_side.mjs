// The command line against public tools doing the same work, side by side in
// one run with interleaved rounds, so a machine that slows down mid-run slows
// both: `quirefold export` of one and of eight A4 mini8 sheets at 300 dpi with
// a 24 MP photo in each panel against a libvips pipeline (thumbnails cropped
// to the panels, the upper row turned, joined, one JPEG at quality 92 wrapped
// in a PDF), and `quirefold add` of 50 photos against `cp` and
// `vipsthumbnail -s 240`. Prints medians of wall time, the ratio of each pair
// and the peak memory of the largest process (from /usr/bin/time).
// The 6000 × 4000 inputs are made once into build/side_by_side/photos.
// Usage: node bench/side_by_side.mjs [path/to/quirefold] [rounds]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { photoInputs } from "./photo_inputs.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const bin = path.resolve(process.argv[2] ?? path.join(root, "build/native/host/quirefold"));
const rounds = Number(process.argv[3] ?? 5);
const cache = path.join(root, "build/side_by_side");
const W = 6000, H = 4000, COUNT = 50;

const run = (cmd, args, opts = {}) => execFileSync(cmd, args, { stdio: ["ignore", "pipe", "pipe"], ...opts });

// A zine folder whose sheets hold photos 1 to 8 of `files`, one in each panel.
function exportZine(dir, files, sheets) {
  fs.mkdirSync(path.join(dir, "p"), { recursive: true });
  const bank = files.slice(0, 8).map((f, i) => {
    fs.copyFileSync(f, path.join(dir, "p", path.basename(f)));
    return { id: `i${i}`, name: path.basename(f), type: "image/jpeg", f: path.basename(f) };
  });
  const sheet = (n) => ({
    f: "mini8", vi: 0, name: `Sheet ${n + 1}`, o: "l", p: "A4", pw: 297, ph: 210, pad: 3, rc: 2,
    sides: [{ frames: bank.map((b) => ({ id: b.id })), texts: [] }],
  });
  const zine = { app: "Quirefold", qz: 3, name: "Bench", sa: 0, bank, docs: Array.from({ length: sheets }, (_, n) => sheet(n)) };
  fs.writeFileSync(path.join(dir, "zine.json"), JSON.stringify(zine));
}

// The libvips pipeline for one sheet: the panels of 300 dpi A4 in landscape,
// four across and two down, the upper row upside down as mini8 folds it.
function vipsSheetScript(dir, files) {
  const pw = 877, ph = 1240;
  const lines = ["set -e", `cd ${dir}`];
  files.slice(0, 8).forEach((f, i) => {
    lines.push(`vipsthumbnail ${f} -s ${pw}x${ph} --crop -o ${dir}/t${i}.v`);
    lines.push(i < 4 ? `vips rot t${i}.v p${i}.v d180` : `mv t${i}.v p${i}.v`);
  });
  lines.push(`vips arrayjoin "${[0, 1, 2, 3, 4, 5, 6, 7].map((i) => `p${i}.v`).join(" ")}" sheet.jpg[Q=92] --across 4`);
  // One JPEG page, as PDF writers wrap a JPEG they are given.
  lines.push(`python3 - <<'EOF'
import os
jpeg = open("sheet.jpg", "rb").read()
w, h = 3508, 2480
objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 841.89 595.28] /Resources << /XObject << /Im 4 0 R >> >> /Contents 5 0 R >>",
        b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length %d >>\\nstream\\n" % (w, h, len(jpeg)) + jpeg + b"\\nendstream",
        b"<< /Length 35 >>\\nstream\\nq 841.89 0 0 595.28 0 0 cm /Im Do Q\\nendstream"]
out, offs = bytearray(b"%PDF-1.4\\n"), []
for i, o in enumerate(objs):
    offs.append(len(out)); out += b"%d 0 obj\\n" % (i + 1) + o + b"\\nendobj\\n"
x = len(out)
out += b"xref\\n0 %d\\n0000000000 65535 f \\n" % (len(objs) + 1) + b"".join(b"%010d 00000 n \\n" % o for o in offs)
out += b"trailer\\n<< /Size %d /Root 1 0 R >>\\nstartxref\\n%d\\n%%%%EOF\\n" % (len(objs) + 1, x)
open("sheet.pdf", "wb").write(out)
EOF`);
  return lines.join("\n") + "\n";
}

function emptyZine(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, "p"), { recursive: true });
  const sheet = { f: "mini8", vi: 0, name: "Sheet 1", o: "l", p: "A4", pw: 297, ph: 210, pad: 3, rc: 2, sides: [{ frames: [], texts: [] }] };
  fs.writeFileSync(path.join(dir, "zine.json"), JSON.stringify({ app: "Quirefold", qz: 3, name: "Intake", sa: 0, bank: [], docs: [sheet] }));
}

// Wall seconds and the largest process's peak resident memory in bytes.
function timed(cmd, args, before) {
  if (before) before();
  const report = path.join(cache, "time.txt");
  try {
    run("/usr/bin/time", ["-f", "%e %M", "-o", report, cmd, ...args], { maxBuffer: 1 << 26 });
  } catch (e) {
    throw new Error(`${cmd} ${args.join(" ")} failed: ${e.stderr?.toString() ?? e.message}`);
  }
  const [wall, kb] = fs.readFileSync(report, "utf8").trim().split("\n").pop().split(" ").map(Number);
  return { wall, mem: kb * 1024 };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const mb = (b) => `${Math.round(b / 1e6)} MB`;

const files = await photoInputs(path.join(cache, "photos"), COUNT, W, H);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "qf-side-by-side-"));
try {
  const one = path.join(work, "one"), eight = path.join(work, "eight"), vipsDir = path.join(work, "vips");
  exportZine(one, files, 1);
  exportZine(eight, files, 8);
  fs.mkdirSync(vipsDir);
  const vipsScript = path.join(work, "vips-sheet.sh");
  fs.writeFileSync(vipsScript, vipsSheetScript(vipsDir, files));
  const intake = path.join(work, "intake"), copies = path.join(work, "copies");
  const addScript = path.join(work, "cp-thumbs.sh");
  fs.writeFileSync(addScript, `set -e\nmkdir -p ${copies}/t\ncp ${files.join(" ")} ${copies}/\nvipsthumbnail -s 240 -o ${copies}/t/%s.jpg ${files.join(" ")}\n`);

  const cases = [
    { name: "export, 1 sheet", ours: [bin, ["export", one, "-o", path.join(work, "one.pdf"), "--dpi", "300"]], peer: ["sh", [vipsScript]] },
    { name: "export, 8 sheets", ours: [bin, ["export", eight, "-o", path.join(work, "eight.pdf"), "--dpi", "300"]] },
    {
      name: "add, 50 photos",
      ours: [bin, ["add", intake, ...files], () => emptyZine(intake)],
      peer: ["sh", [addScript], () => fs.rmSync(copies, { recursive: true, force: true })],
    },
  ];
  const got = new Map(cases.map((c) => [c.name, { ours: [], peer: [] }]));
  // One warm-up round first (files into the page cache), not counted.
  for (let r = 0; r <= rounds; r++) {
    for (const c of cases) {
      const ours = timed(...c.ours);
      const peer = c.peer ? timed(...c.peer) : null;
      if (r === 0) continue;
      got.get(c.name).ours.push(ours);
      if (peer) got.get(c.name).peer.push(peer);
    }
  }
  console.log(`side by side, ${rounds} rounds, ${os.cpus().length} cores, photos of ${W} × ${H}`);
  for (const c of cases) {
    const { ours, peer } = got.get(c.name);
    let line = `${c.name}: quirefold ${median(ours.map((o) => o.wall)).toFixed(2)} s, ${mb(median(ours.map((o) => o.mem)))}`;
    if (peer.length) {
      const ratio = median(ours.map((o, i) => o.wall / peer[i].wall));
      line += `; peer ${median(peer.map((o) => o.wall)).toFixed(2)} s, ${mb(median(peer.map((o) => o.mem)))}; ratio ${ratio.toFixed(2)}`;
    }
    console.log(line);
  }
  const perSheet = median(got.get("export, 8 sheets").ours.map((o, i) => o.wall / got.get("export, 1 sheet").ours[i].wall));
  console.log(`export, 8 sheets over 1 sheet: ${perSheet.toFixed(2)}`);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
