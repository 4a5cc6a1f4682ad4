// The photo library's thumbnails as the page gets them: 500 answers of
// /qzp/t/<id>?s=240 from `quirefold serve` (with the token, six requests in
// flight as a browser asks one host), against `vipsthumbnail -s 240` of the
// same files, in interleaved rounds of the same run. Prints the medians of
// wall time, their ratio and peak memory: the server's high-water mark over
// the thumbnails alone (and what it held before them), vipsthumbnail's from
// /usr/bin/time.
// The files are 50 photos of 6000 × 4000 (bench/photo_inputs.mjs), each
// linked under ten names.
// Usage: node bench/thumbnails_serve.mjs [path/to/quirefold] [rounds]
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { photoInputs } from "./photo_inputs.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const bin = path.resolve(process.argv[2] ?? path.join(root, "build/native/host/quirefold"));
const rounds = Number(process.argv[3] ?? 3);
const THUMBS = 500, SIDE = 240, IN_FLIGHT = 6;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const mb = (b) => `${Math.round(b / 1e6)} MB`;
const status = (pid, key) => Number(new RegExp(`${key}:\\s+(\\d+) kB`).exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))[1]) * 1024;

const photos = await photoInputs(path.join(root, "build/side_by_side/photos"), 50, 6000, 4000);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "qf-thumbs-"));
const pictures = path.join(work, "Pictures");
fs.mkdirSync(pictures);
const files = [];
for (let i = 0; i < THUMBS; i++) {
  const from = photos[i % photos.length];
  const file = path.join(pictures, `${path.basename(from, ".jpg")}-${Math.floor(i / photos.length)}.jpg`);
  fs.linkSync(from, file);
  files.push(file);
}

const server = spawn(bin, ["serve", "--port", "0", "--store", path.join(work, "store"), "--quiet"], {
  env: { ...process.env, XDG_PICTURES_DIR: pictures, XDG_CACHE_HOME: path.join(work, "cache") },
  stdio: ["ignore", "pipe", "inherit"],
});
try {
  const url = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = /http:\S+/.exec(String(d));
      if (m) resolve(new URL(m[0]));
    });
    server.on("exit", (code) => reject(new Error(`quirefold serve exited with ${code}`)));
  });
  const token = url.searchParams.get("t");
  const headers = { "x-qz-token": token, cookie: `qz_token_${url.port}=${token}` };
  const listed = await fetch(new URL("/qz/qz_photos_list", url), {
    method: "POST",
    headers: { ...headers, "content-type": "application/json" },
    body: "{}",
  }).then((r) => r.json());
  const ids = listed.map((p) => p.id);
  if (ids.length !== THUMBS) throw new Error(`the library lists ${ids.length} photos, not ${THUMBS}`);

  const thumbnails = async () => {
    const queue = [...ids];
    let bytes = 0;
    const worker = async () => {
      for (let id; (id = queue.shift()); ) {
        const r = await fetch(new URL(`/qzp/t/${encodeURIComponent(id)}?s=${SIDE}`, url), { headers });
        if (r.status !== 200) throw new Error(`thumbnail ${id}: ${r.status}`);
        bytes += (await r.arrayBuffer()).byteLength;
      }
    };
    // Peak memory from here on: the index and the page are behind us.
    fs.writeFileSync(`/proc/${server.pid}/clear_refs`, "5");
    const before = status(server.pid, "VmRSS");
    const t0 = performance.now();
    await Promise.all(Array.from({ length: IN_FLIGHT }, worker));
    return { wall: (performance.now() - t0) / 1000, mem: status(server.pid, "VmHWM"), before, bytes };
  };
  const vips = () => {
    const out = fs.mkdtempSync(path.join(work, "vips-"));
    const report = path.join(work, "time.txt");
    execFileSync("/usr/bin/time", ["-f", "%e %M", "-o", report, "vipsthumbnail", "-s", String(SIDE), "-o", `${out}/%s.jpg`, ...files]);
    fs.rmSync(out, { recursive: true, force: true });
    const [wall, kb] = fs.readFileSync(report, "utf8").trim().split("\n").pop().split(" ").map(Number);
    return { wall, mem: kb * 1024 };
  };

  const ours = [], peer = [];
  // One warm-up round first (files into the page cache), not counted.
  for (let r = 0; r <= rounds; r++) {
    const o = await thumbnails();
    const p = vips();
    if (r === 0) continue;
    ours.push(o);
    peer.push(p);
  }
  console.log(`thumbnails, ${THUMBS} at ${SIDE} px of 6000 × 4000 JPEGs, ${rounds} rounds, ${os.cpus().length} cores`);
  console.log(
    `quirefold serve /qzp/: ${median(ours.map((o) => o.wall)).toFixed(2)} s, ${mb(median(ours.map((o) => o.mem)))} peak ` +
      `(${mb(median(ours.map((o) => o.before)))} resident before); ` +
      `vipsthumbnail: ${median(peer.map((p) => p.wall)).toFixed(2)} s, ${mb(median(peer.map((p) => p.mem)))} peak; ` +
      `ratio ${median(ours.map((o, i) => o.wall / peer[i].wall)).toFixed(2)}`,
  );
} finally {
  server.kill("SIGTERM");
  fs.rmSync(work, { recursive: true, force: true });
}
