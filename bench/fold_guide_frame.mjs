// The fold guide's animation frame in headless Chromium through `quirefold
// serve`: the engine's frame (every panel's place and the camera) and its
// WebGL drawing on a 1280 × 800 picture, timed until the pixels are there
// (a one-pixel read of the guide's own context waits for the drawing to
// finish). Beside it, the engine's share: its frame view alone, asked for
// the same moments, as a ratio of the whole frame; and what copying a new
// frame out into a 2D canvas costs on top, which a frame on screen never
// does (the compositor takes the GPU's picture as it is) but an earlier
// form of this benchmark counted as part of the frame.
// Usage: node bench/fold_guide_frame.mjs [path/to/quirefold] [frames]
import path from "node:path";
import { holdClock, newZinePage, start } from "../tests/e2e/harness.mjs";

if (process.argv[2]) process.env.QUIREFOLD_BIN = path.resolve(process.argv[2]);
const frames = Number(process.argv[3] ?? 200);

const app = await start();
try {
  const page = await newZinePage(app);
  await holdClock(page);
  await page.click(".sheet-fold-guide");
  await page.waitForSelector(".fold-guide-canvas");
  const result = await page.evaluate(async (frames) => {
    const clock = window.__QZ_CLOCK__;
    const canvas = document.querySelector(".fold-guide-canvas");
    canvas.width = 1280;
    canvas.height = 800;
    const gl = canvas.getContext("webgl"); // the guide's own context
    const pixel = new Uint8Array(4);
    const probe = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
    const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const issuedTimes = [];
    const copied = [];
    const time = (n) => {
      const took = [];
      for (let i = 0; i < n; i++) {
        const t0 = performance.now();
        clock.advance(16);
        issuedTimes.push(performance.now() - t0);
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        const t1 = performance.now();
        took.push(t1 - t0);
        probe.drawImage(canvas, 0, 0, 1, 1);
        probe.getImageData(0, 0, 1, 1);
        copied.push(performance.now() - t1);
      }
      return median(took);
    };
    clock.advance(500); // it starts playing
    const playing = time(frames);
    const engine = [];
    for (let i = 0; i < frames; i++) {
      const t0 = performance.now();
      window.__QZ_VIEW__("foldGuide.frame", { fold: "mini8", vi: 0, aspect: 210 / 297, pw: 297, t: i / frames });
      engine.push(performance.now() - t0);
    }
    return { playing, issued: median(issuedTimes), engine: median(engine), copied: median(copied), errors: canvas.dataset.glErrors };
  }, frames);
  if (app.errors.length) throw app.errors[0];
  if (result.errors !== "0") throw new Error(`WebGL errors: ${result.errors}`);
  console.log(
    `fold guide frame at 1280 × 800, median of ${frames}: ${result.playing.toFixed(2)} ms ` +
      `(goal 16 ms); the page's own work before the GPU ${result.issued.toFixed(2)} ms ` +
      `(${((100 * result.issued) / result.playing).toFixed(0)} %), of it the engine's frame ${result.engine.toFixed(2)} ms ` +
      `(${((100 * result.engine) / result.playing).toFixed(0)} %); copying a frame out to a 2D canvas adds ` +
      `${result.copied.toFixed(2)} ms (${(result.copied / result.playing).toFixed(1)} × the frame)`,
  );
} finally {
  await app.close();
}
