// Dragging a photo's crop on a side with 8 photos, as the user feels it: the
// pointer moves once every display frame for 2 s, through `quirefold serve`
// in headless Chromium at two pixels per point. Prints the frame time
// (between animation frames) and the page's work per frame (from the
// frame's start until the page is free again: the pointer's handling, the
// redraw and the painting), median and 95th percentile; once with the
// fixture's few photos in Pictures, once with 300 more (with thumbnails).
// Usage: node bench/crop_drag.mjs [path/to/quirefold] [seconds]
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openWithPhotos, start, zineWithPhotos } from "../tests/e2e/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
if (process.argv[2]) process.env.QUIREFOLD_BIN = path.resolve(process.argv[2]);
const seconds = Number(process.argv[3] ?? 2);
const dir = path.join(root, "tests/fixtures/zines/drawn");

// The drawn fixture's side with its missing photo replaced: 8 photo parts;
// `more` entries added to Pictures, each with a thumbnail of a usual size.
function zine(more) {
  const { manifest, photos } = zineWithPhotos(dir);
  const side = manifest.docs[0].sides[0];
  side.frames = side.frames.map((f) => (f.id === "igone" ? { id: "idots", z: 1.2 } : f));
  const thumb = `data:image/jpeg;base64,${"/9j/".padEnd(16000, "A")}`;
  for (let i = 0; i < more; i++) {
    manifest.bank.push({ id: `imore${i}`, name: `IMG_${i}.jpg`, type: "image/jpeg", f: `more${i}.jpg`, t: thumb });
  }
  return { manifest, photos };
}

async function dragRound(app, more) {
  const context = await app.browser.newContext({ viewport: { width: 1200, height: 900 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(app.url);
  await page.waitForFunction(() => typeof window.__QZ_SHOWN_MS__ === "number");
  const { manifest, photos } = zine(more);
  await openWithPhotos(page, manifest, photos);
  await page.evaluate(() => document.fonts.ready);
  const canvas = page.locator('.sheet[data-sheet="0"] canvas');
  await canvas.waitFor();
  const box = await canvas.boundingBox();
  // Panel 3 holds a plain photo with the default crop.
  let start = null;
  for (let row = 0; row < 2 && !start; row++) {
    for (let col = 0; col < 4 && !start; col++) {
      const p = { x: box.x + (box.width * (col + 0.5)) / 4, y: box.y + (box.height * (row + 0.5)) / 2 };
      await page.mouse.click(p.x, p.y);
      const s = await page.evaluate(() => window.__QZ_VIEW__("selection", {}).selection);
      if (s?.panel === 3) start = p;
    }
  }
  if (!start) throw new Error("no cell selects panel 3");
  await page.waitForTimeout(500);

  await page.evaluate(() => {
    const rec = { frames: [], work: [], running: true };
    window.__BENCH_FRAMES__ = rec;
    // A message posted at a frame's start is taken once the frame's work
    // (callbacks, style, layout, paint) is done.
    const channel = new MessageChannel();
    let began = 0;
    channel.port1.onmessage = () => rec.work.push(performance.now() - began);
    let last = 0;
    const tick = (t) => {
      if (last) rec.frames.push(t - last);
      last = t;
      began = performance.now();
      channel.port2.postMessage(0);
      if (rec.running) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const draws0 = await page.evaluate(() => window.__QZ_SHEET_DRAWS__[0] ?? 0);
  // The press is real; the moves come from inside the page, one at the start
  // of every frame, as a pointer that moves steadily would give them.
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  const moves = await page.evaluate(
    ({ start, seconds }) =>
      new Promise((resolve) => {
        const canvas = document.querySelector('.sheet[data-sheet="0"] canvas');
        const t0 = performance.now();
        let n = 0;
        const step = (t) => {
          if (t - t0 >= seconds * 1000) return resolve(n);
          // Back and forth inside the frame, so the photo is never carried out.
          const a = (n / 40) * Math.PI * 2;
          const init = { bubbles: true, pointerId: 1, pointerType: "mouse", isPrimary: true, buttons: 1 };
          canvas.dispatchEvent(
            new PointerEvent("pointermove", {
              ...init,
              clientX: start.x + Math.sin(a) * 30,
              clientY: start.y + Math.cos(a) * 20,
            }),
          );
          n++;
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
    { start, seconds },
  );
  const state = await page.evaluate(() => window.__QZ_VIEW__("selection", {}).state);
  if (state !== "sheet.moving.photo") throw new Error(`the drag ended as ${state}`);
  await page.mouse.up();
  const rec = await page.evaluate(() => {
    const r = window.__BENCH_FRAMES__;
    r.running = false;
    return { frames: r.frames, work: r.work, draws: window.__QZ_SHEET_DRAWS__[0] ?? 0 };
  });
  const size = await canvas.evaluate((c) => `${c.width} × ${c.height}`);
  await context.close();
  return { ...rec, draws: rec.draws - draws0, moves, size };
}

const app = await start();
try {
  const pick = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * q))];
  for (const more of [0, 300]) {
    const r = await dragRound(app, more);
    if (app.errors.length) throw app.errors[0];
    console.log(
      `crop drag on a side with 8 photos (${r.size} pixels), ${4 + more} photos in Pictures, ` +
        `${r.moves} moves in ${seconds} s, ${r.draws} redraws: frame time median ${pick(r.frames, 0.5).toFixed(1)} ms, ` +
        `p95 ${pick(r.frames, 0.95).toFixed(1)} ms; work per frame median ${pick(r.work, 0.5).toFixed(1)} ms, ` +
        `p95 ${pick(r.work, 0.95).toFixed(1)} ms (goal ≤ 16)`,
    );
  }
} finally {
  await app.close();
}
