// Match one style in the page, as the user feels it: 200 photos of 24 MP
// (6000 × 4000 JPEGs, four looks in turn, each its own scene; made once
// into build/bench/match-style/) dropped on a zine whose Pictures are
// set to "Match one style", through `quirefold serve` in headless Chromium.
// Prints the wall time from the drop until the window offers its looks, the
// window's part of it (measuring and grouping), and the share of that spent
// decoding (the same 192-pixel decodes alone, four at a time, are the
// reference). Beside it, in
// the same run, the native figure for the same files: style_bench measuring
// them as `quirefold add --match-style` does.
// Usage: node bench/match_style_page.mjs [path/to/quirefold] [count]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { newZinePage, start } from "../tests/e2e/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const bin = path.resolve(process.argv[2] ?? path.join(root, "build/native/host/quirefold"));
process.env.QUIREFOLD_BIN = bin;
const count = Number(process.argv[3] ?? 200);
const folder = path.join(root, "build/bench/match-style", String(count));
const nativeBench = path.join(path.dirname(bin), "..", "bench", "style_bench");

// Photo i: one of four looks (warm, cool, grey, faded) in turn, its scene
// its own (blocks placed from its number), encoded by the browser.
async function photo(page, i) {
  const encoded = await page.evaluate(async (i) => {
    const looks = [
      ["#d9893f", "#f3d6a4", 70],
      ["#2f5d8a", "#a9c6de", 60],
      ["#5a5a5a", "#dcdcdc", 0],
      ["#b89a8c", "#efe4da", 25],
    ];
    const [deep, light, sat] = looks[i % looks.length];
    let h = i * 7919 + 17;
    const next = (m) => {
      h = Math.imul(h ^ (h >>> 15), 2246822507) + 3266489909;
      h ^= h >>> 13;
      return (h >>> 0) % m;
    };
    const c = new OffscreenCanvas(6000, 4000);
    const g = c.getContext("2d");
    g.fillStyle = light;
    g.fillRect(0, 0, 6000, 4000);
    // Blocks of the look's colours, so each scene has edges of its own.
    for (let b = 0; b < 48; b++) {
      g.globalAlpha = 0.25 + (b % 4) * 0.15;
      g.fillStyle = b % 3 ? deep : `hsl(${next(360)}, ${sat}%, ${35 + (b % 6) * 8}%)`;
      g.fillRect(next(5600), next(3600), 200 + next(900), 150 + next(700));
    }
    // Grain over it all, so the file is as dense as a camera's (8 MB or so).
    const tile = new OffscreenCanvas(509, 509);
    const grain = tile.getContext("2d").createImageData(509, 509);
    for (let k = 0; k < grain.data.length; k += 4) {
      const v = next(256);
      grain.data[k] = grain.data[k + 1] = grain.data[k + 2] = v;
      grain.data[k + 3] = 255;
    }
    tile.getContext("2d").putImageData(grain, 0, 0);
    g.globalAlpha = 0.22;
    g.fillStyle = g.createPattern(tile, "repeat");
    g.fillRect(0, 0, 6000, 4000);
    g.globalAlpha = 1;
    const shade = g.createRadialGradient(3000, 2000, 800, 3000, 2000, 3800);
    shade.addColorStop(0, "rgba(0, 0, 0, 0)");
    shade.addColorStop(1, "rgba(0, 0, 0, 0.55)");
    g.fillStyle = shade;
    g.fillRect(0, 0, 6000, 4000);
    const bytes = new Uint8Array(await (await c.convertToBlob({ type: "image/jpeg", quality: 0.85 })).arrayBuffer());
    let text = "";
    for (let k = 0; k < bytes.length; k += 0x8000) text += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
    return btoa(text);
  }, i);
  return Buffer.from(encoded, "base64");
}

// The batch on disk, made the first time only.
async function makeBatch(page) {
  const names = Array.from({ length: count }, (_, i) => `IMG_${String(i).padStart(4, "0")}.jpg`);
  fs.mkdirSync(folder, { recursive: true });
  const files = [];
  for (const [i, n] of names.entries()) {
    const file = path.join(folder, n);
    if (!fs.existsSync(file)) {
      // Whole or not at all, so a run cut short leaves no half photo to reuse.
      fs.writeFileSync(`${file}.part`, await photo(page, i));
      fs.renameSync(`${file}.part`, file);
    }
    files.push(file);
  }
  return files;
}

// style_bench's measuring of the same files, or why there is none.
function nativeFigure() {
  if (!fs.existsSync(nativeBench)) return { missing: `${nativeBench} is not built (make bench builds it)` };
  const out = execFileSync(nativeBench, ["--benchmark_filter=measure200Photos24MP", "--benchmark_format=json"], {
    env: { ...process.env, QF_STYLE_PHOTOS: folder },
    maxBuffer: 1 << 24,
  });
  const run = JSON.parse(out.toString()).benchmarks[0];
  return { seconds: run.seconds, decodeShare: run.decodeShare, threads: run.threads };
}

const app = await start();
try {
  const page = await newZinePage(app);
  const files = await makeBatch(page);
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
  const native = nativeFigure();
  console.log(
    `Match one style in the page, ${inPage.photos} photos of 6000 × 4000: ${inPage.total.toFixed(1)} s from the drop ` +
      `to ${inPage.groups} looks offered, ${inPage.measuring.toFixed(1)} s measuring and grouping ` +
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
