// The editor's redraw of one side in the page, as the user waits for it: a
// side with 8 photos and 4 texts on a surface about 2000 pixels wide, drawn
// by the WebAssembly engine and painted on the sheet's canvas in headless
// Chromium through `quirefold serve`. Prints the median of RUNS redraws.
// Usage: node bench/redraw_page.mjs [path/to/quirefold] [runs]
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openWithPhotos, start, zineWithPhotos } from "../tests/e2e/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
if (process.argv[2]) process.env.QUIREFOLD_BIN = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] ?? 50);
const WIDTH = 2000;
const dir = path.join(root, "tests/fixtures/zines/drawn");

// The drawn fixture's side, its missing photo replaced and a fourth text
// added: 8 photo parts and 4 texts.
const { manifest, photos } = zineWithPhotos(dir);
const side = manifest.docs[0].sides[0];
side.frames = side.frames.map((f) => (f.id === "igone" ? { id: "idots", z: 1.2 } : f));
side.texts.push({ t: "Four\nlines\nof\ntext", x: 0.625, y: 0.3, rot: 90, font: "Syne", w: 700, fs: 6, col: "#1E1A16" });

async function openZine(page) {
  await openWithPhotos(page, manifest, photos);
  await page.evaluate(() => document.fonts.ready);
  await page.waitForSelector('.sheet[data-sheet="0"] canvas');
}

const app = await start();
try {
  // The shown width at one pixel per point sets the pixel ratio that gives
  // the surface its 2000 pixels.
  const probe = await app.newPage();
  await openZine(probe);
  const shown = await probe.$eval('.sheet[data-sheet="0"] canvas', (c) => c.getBoundingClientRect().width);
  await probe.context().close();

  const context = await app.browser.newContext({
    viewport: { width: 1200, height: 900 },
    deviceScaleFactor: WIDTH / shown,
  });
  const page = await context.newPage();
  await page.goto(app.url);
  await page.waitForFunction(() => typeof window.__QZ_SHOWN_MS__ === "number");
  await openZine(page);
  const result = await page.evaluate(async (runs) => {
    const hooks = window.__QZ_SHEETS__;
    const canvas = document.querySelector('.sheet[data-sheet="0"] canvas');
    const ctx = canvas.getContext("2d");
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    for (let i = 0; i < 3; i++) await frame();
    const total = [];
    const issued = [];
    for (let i = 0; i < runs + 3; i++) {
      await frame();
      const t0 = performance.now();
      hooks.markSheet(0);
      hooks.drawNow();
      const t1 = performance.now();
      // Reading a pixel waits for the canvas to have really drawn.
      ctx.getImageData(0, 0, 1, 1);
      if (i < 3) continue;
      issued.push(t1 - t0);
      total.push(performance.now() - t0);
    }
    const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    return {
      w: canvas.width,
      h: canvas.height,
      median: median(total),
      min: Math.min(...total),
      max: Math.max(...total),
      issued: median(issued),
    };
  }, runs);
  if (app.errors.length) throw app.errors[0];
  console.log(
    `page redraw of one side (8 photos, 4 texts) on ${result.w} × ${result.h} pixels, median of ${runs}: ` +
      `${result.median.toFixed(1)} ms (min ${result.min.toFixed(1)}, max ${result.max.toFixed(1)}); ` +
      `of which the engine's draw list and the canvas calls ${result.issued.toFixed(1)} ms`,
  );
} finally {
  await app.close();
}
