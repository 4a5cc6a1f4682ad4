// Match one style in the page, as the user feels it: 200 photos of 24 MP
// (6000 × 4000 JPEGs, the side-by-side benchmarks' photos, made once)
// dropped on a zine whose Pictures are set to "Match one style", through
// `quirefold serve` in headless Chromium. Prints the wall time from the drop
// until the window offers its looks, the window's part of it (measuring and
// grouping), and the share of that spent decoding (the same 192-pixel
// decodes alone, four at a time, are the reference). Beside it, in the same
// run, the native figure for the same files: style_bench measuring them as
// `quirefold add --match-style` does.
// Usage: node bench/match_style_page.mjs [path/to/quirefold] [count]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { newZinePage, start } from "../tests/e2e/harness.mjs";
import { photoInputs } from "./photo_inputs.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const bin = path.resolve(process.argv[2] ?? path.join(root, "build/native/host/quirefold"));
process.env.QUIREFOLD_BIN = bin;
const count = Number(process.argv[3] ?? 200);
// The photos the side-by-side benchmarks share.
const folder = path.join(root, "build/side_by_side/photos");
const nativeBench = path.join(path.dirname(bin), "..", "bench", "style_bench");

// style_bench's measuring of the same files, or why there is none.
function nativeFigure(files) {
  if (!fs.existsSync(nativeBench)) return { missing: `${nativeBench} is not built (make bench builds it)` };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-style-"));
  let out;
  try {
    const list = path.join(dir, "photos.txt");
    fs.writeFileSync(list, files.join("\n") + "\n");
    out = execFileSync(nativeBench, ["--benchmark_filter=measure200Photos24MP", "--benchmark_format=json"], {
      env: { ...process.env, QF_STYLE_PHOTOS: list },
      maxBuffer: 1 << 24,
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const run = JSON.parse(out.toString()).benchmarks[0];
  return { seconds: run.seconds, decodeShare: run.decodeShare, threads: run.threads };
}

const app = await start();
try {
  const files = await photoInputs(folder, count, 6000, 4000);
  const page = await newZinePage(app);
  await page.evaluate(async () => {
    const { run } = window.__QZ_SHEETS__;
    await run({ a: "settings.set", k: "am", v: "st" });
    await run({ a: "settings.set", k: "amr", v: false });
    const input = document.createElement("input");
    input.type = "file";
    input.multiple = true;
    input.id = "bench-files";
    input.hidden = true;
    document.body.append(input);
  });
  await page.setInputFiles("#bench-files", files);

  const inPage = await page.evaluate(async () => {
    const files = [...document.querySelector("#bench-files").files];
    // The reference: the window's decodes alone, four at a time; taken before
    // and after the window and averaged, so a machine getting busier or
    // quieter meanwhile tilts neither side.
    const decodeAlone = async () => {
      let next = 0;
      const t = performance.now();
      const runner = async () => {
        while (next < files.length) {
          const bitmap = await createImageBitmap(files[next++], { resizeWidth: 192, resizeQuality: "high" });
          bitmap.close();
        }
      };
      await Promise.all([runner(), runner(), runner(), runner()]);
      return performance.now() - t;
    };
    const before = await decodeAlone();
    const seen = {};
    const done = new Promise((resolve) => {
      const look = () => {
        const now = performance.now();
        if (seen.window === undefined && document.querySelector(".style-window")) seen.window = now;
        if (document.querySelector(".style-side")) {
          seen.looks = now;
          observer.disconnect();
          resolve();
        }
      };
      const observer = new MutationObserver(look);
      observer.observe(document.body, { childList: true, subtree: true });
    });
    const t0 = performance.now();
    const dt = new DataTransfer();
    for (const f of files) dt.items.add(f);
    window.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, bubbles: true, cancelable: true }));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
    await done;
    const groups = document.querySelectorAll(".style-card").length;
    document.querySelector(".style-window .modal-head button")?.click();
    const after = await decodeAlone();
    return {
      photos: files.length,
      groups,
      total: (seen.looks - t0) / 1000,
      measuring: (seen.looks - seen.window) / 1000,
      decodeShare: (before + after) / 2 / (seen.looks - seen.window),
    };
  });
  if (app.errors.length) throw app.errors[0];
  const native = nativeFigure(files);
  console.log(
    `Match one style in the page, ${inPage.photos} photos of 6000 × 4000: ${inPage.total.toFixed(1)} s from the drop ` +
      `to ${inPage.groups} look${inPage.groups === 1 ? "" : "s"} offered, ${inPage.measuring.toFixed(1)} s measuring and grouping ` +
      `(${((1000 * inPage.measuring) / inPage.photos).toFixed(0)} ms a photo), ` +
      `${(100 * inPage.decodeShare).toFixed(0)} % of it decoding`,
  );
  if (native.missing) console.log(`natively: no figure, ${native.missing}`);
  else
    console.log(
      `natively, the same files as quirefold add --match-style measures them (${native.threads} threads): ` +
        `${native.seconds.toFixed(1)} s, ${(100 * native.decodeShare).toFixed(0)} % of it decoding; ` +
        `the page takes ${(inPage.measuring / native.seconds).toFixed(1)} × the native time`,
    );
} finally {
  await app.close();
}
