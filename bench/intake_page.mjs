// Photo intake in the page, as the user feels it: 300 photos of 24 MP
// (6000 × 4000 JPEGs) dropped into a zine's Pictures, through `quirefold
// serve` in headless Chromium. Prints photos per second, the longest gap
// between animation frames while intake runs (a frozen page shows as a long
// gap) and the page's JavaScript heap at the end.
// Usage: node bench/intake_page.mjs [path/to/quirefold] [count]
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openWithPhotos, start, zineWithPhotos } from "../tests/e2e/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
if (process.argv[2]) process.env.QUIREFOLD_BIN = path.resolve(process.argv[2]);
const count = Number(process.argv[3] ?? 300);
const dir = path.join(root, "tests/fixtures/zines/drawn");

const app = await start();
try {
  const page = await app.newPage();
  const { manifest, photos } = zineWithPhotos(dir);
  await openWithPhotos(page, manifest, photos);
  await page.waitForSelector('.sheet[data-sheet="0"] canvas');
  const before = (await page.evaluate(() => window.__QZ_VIEW__("manifest", { now: 0 }).bank.length)) ?? 0;

  // A few different pictures, encoded once; each file is one of them with
  // its own comment segment, so every file's bytes differ.
  const made = await page.evaluate(async (count) => {
    const bases = [];
    for (let v = 0; v < 4; v++) {
      const c = new OffscreenCanvas(6000, 4000);
      const g = c.getContext("2d");
      const grad = g.createLinearGradient(0, 0, 6000, 4000);
      grad.addColorStop(0, `hsl(${v * 90}, 60%, 55%)`);
      grad.addColorStop(1, `hsl(${v * 90 + 140}, 50%, 30%)`);
      g.fillStyle = grad;
      g.fillRect(0, 0, 6000, 4000);
      for (let i = 0; i < 60; i++) {
        g.fillStyle = `hsla(${(i * 37 + v * 50) % 360}, 70%, ${30 + (i % 5) * 10}%, 0.6)`;
        g.beginPath();
        g.arc((i * 977) % 6000, (i * 613 + v * 300) % 4000, 80 + (i % 7) * 60, 0, Math.PI * 2);
        g.fill();
      }
      bases.push(await c.convertToBlob({ type: "image/jpeg", quality: 0.85 }));
    }
    const files = [];
    for (let i = 0; i < count; i++) {
      const base = bases[i % bases.length];
      const note = new TextEncoder().encode(`photo ${i}`);
      const com = new Uint8Array([0xff, 0xfe, 0, note.length + 2, ...note]);
      files.push(new File([base.slice(0, 2), com, base.slice(2)], `IMG_${String(i).padStart(4, "0")}.jpg`, {
        type: "image/jpeg",
        lastModified: 1_700_000_000_000 + i * 1000,
      }));
    }
    window.__BENCH_FILES__ = files;
    return { bytes: files.reduce((n, f) => n + f.size, 0) };
  }, count);

  const crashed = new Promise((resolve) => page.once("crash", () => resolve(null)));
  const intake = page.evaluate(
    async ({ count, before }) => {
      const files = window.__BENCH_FILES__;
      const bankSize = () => window.__QZ_VIEW__("manifest", { now: 0 }).bank.length;
      let longest = 0;
      let frames = 0;
      let last = performance.now();
      let running = true;
      const tick = (t) => {
        longest = Math.max(longest, t - last);
        last = t;
        frames++;
        if (running) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      const t0 = performance.now();
      const dt = new DataTransfer();
      for (const f of files) dt.items.add(f);
      window.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, bubbles: true, cancelable: true }));
      window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
      while (bankSize() < before + count) {
        await new Promise((r) => setTimeout(r, 50));
        // Many photos at once are asked about first: take them all.
        const yes = document.querySelector('[role="alertdialog"] button.p, [role="alertdialog"] button:last-of-type');
        if (yes) yes.click();
        if (performance.now() - t0 > 15 * 60 * 1000) break;
      }
      const seconds = (performance.now() - t0) / 1000;
      running = false;
      delete window.__BENCH_FILES__;
      const mem = performance.memory ? performance.memory.usedJSHeapSize : null;
      return { added: bankSize() - before, seconds, longest, frames, mem };
    },
    { count, before },
  );
  const result = await Promise.race([intake.catch(() => null), crashed]);
  if (!result) {
    console.log(`page intake of ${count} photos of 6000 × 4000: the page crashed (out of memory?) before all were in`);
    process.exitCode = 1;
  } else {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("HeapProfiler.collectGarbage").catch(() => {});
    const heap = await cdp.send("Runtime.getHeapUsage");
    if (app.errors.length) throw app.errors[0];
    const mb = (n) => (n / 1048576).toFixed(0);
    console.log(
      `page intake of ${result.added} photos of 6000 × 4000 (${mb(made.bytes)} MB of JPEG): ` +
        `${(result.added / result.seconds).toFixed(1)} photos/s (${result.seconds.toFixed(1)} s); ` +
        `longest gap between frames ${result.longest.toFixed(0)} ms (goal ≤ 50) over ${result.frames} frames; ` +
        `JS heap at the end ${mb(heap.usedSize)} MB used of ${mb(heap.totalSize)} MB`,
    );
  }
} finally {
  await app.close();
}
