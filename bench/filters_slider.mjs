// Moving a strength slider in the Filters window, as the user feels it: a
// 3000 × 2000 photo with its 2000-pixel preview, shown in the window's
// preview at two pixels per point, the slider moved again as soon as the
// last move shows. Prints, median and 95th percentile, how long after a move
// the preview first shows it, measured at the display frames.
// Usage: node bench/filters_slider.mjs [path/to/quirefold] [moves]
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openWithPhotos, start, zineWithPhotos } from "../tests/e2e/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
if (process.argv[2]) process.env.QUIREFOLD_BIN = path.resolve(process.argv[2]);
const moves = Number(process.argv[3] ?? 60);

const app = await start();
try {
  const context = await app.browser.newContext({ viewport: { width: 1400, height: 900 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(app.url);
  await page.waitForFunction(() => typeof window.__QZ_SHOWN_MS__ === "number");
  const { manifest, photos } = zineWithPhotos(path.join(root, "tests/fixtures/zines/drawn"));
  await openWithPhotos(page, manifest, photos);
  // The sunset becomes a large photo with a preview, as intake would leave it.
  await page.evaluate(async () => {
    const hooks = window.__QZ_SHEETS__;
    const big = new OffscreenCanvas(3000, 2000);
    const g = big.getContext("2d");
    const grad = g.createLinearGradient(0, 0, 3000, 2000);
    grad.addColorStop(0, "#d2452b");
    grad.addColorStop(0.5, "#f3c04a");
    grad.addColorStop(1, "#2b6fd2");
    g.fillStyle = grad;
    g.fillRect(0, 0, 3000, 2000);
    const file = await big.convertToBlob({ type: "image/jpeg", quality: 0.9 });
    const small = new OffscreenCanvas(2000, 1333);
    small.getContext("2d").drawImage(big, 0, 0, 2000, 1333);
    const preview = new Image();
    preview.src = URL.createObjectURL(await small.convertToBlob({ type: "image/jpeg", quality: 0.9 }));
    await preview.decode();
    hooks.keepFile("isunset", file);
    hooks.setPhotoImage("isunset", "f", await createImageBitmap(file));
    hooks.setPhotoImage("isunset", "p", preview);
    await hooks.run({ a: "frame.select", panel: 0 });
  });
  await page.locator(".filters-section").getByRole("button", { name: "Filter this photo…" }).click();
  await page.locator(".look-card", { hasText: "Kodak Portra 400" }).locator(".look-pick").click();
  await page.waitForFunction(() => {
    const c = document.querySelector(".filters-preview");
    return c && c.dataset.shown === c.dataset.asked && c.width > 0;
  }, null, { timeout: 30000 });
  const width = await page.$eval(".filters-preview", (c) => c.width);

  const latencies = await page.evaluate(
    (moves) =>
      new Promise((resolve) => {
        const slider = document.querySelector("#fx-strength-0");
        const canvas = document.querySelector(".filters-preview");
        const out = [];
        let i = 0;
        let movedAt = null;
        let before = null;
        // A move counts as shown once the preview shows a change asked for after it.
        const frame = (t) => {
          const asked = Number(canvas.dataset.asked);
          if (movedAt !== null && asked > before && Number(canvas.dataset.shown) >= asked) {
            out.push(t - movedAt);
            movedAt = null;
          }
          if (movedAt === null) {
            if (i >= moves) return resolve(out);
            before = Number(canvas.dataset.asked);
            slider.value = String(i % 2 ? 0.4 : 0.9 - (i % 7) * 0.05);
            slider.dispatchEvent(new Event("input", { bubbles: true }));
            i++;
            movedAt = performance.now();
          }
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }),
    moves,
  );
  latencies.sort((a, b) => a - b);
  const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))];
  console.log(`strength slider, ${width} px preview, ${latencies.length} moves: next shown after ${at(0.5).toFixed(1)} ms median, ${at(0.95).toFixed(1)} ms at the 95th percentile (one frame: 16.7 ms)`);
} finally {
  await app.close();
}
