// The editor's sheets as the page draws them: a zine opened with its photos
// handed to the page's picture table shows the same side as the export's
// reference picture, and the sheets are drawn again only when something
// they show has changed.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { openWithPhotos, sharedApp, zineWithPhotos } from "./harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const fixtures = path.join(root, "tests/fixtures");
const drawnDir = path.join(fixtures, "zines/drawn");

const app = sharedApp();

const drawnZine = () => zineWithPhotos(drawnDir);

// Opens the zine with its photos and waits for the first sheet's canvas.

async function openZine(page, manifest, photos) {
  await openWithPhotos(page, manifest, photos);
  await page.waitForSelector('.sheet[data-sheet="0"] canvas');
}

// Waits until no sheet has been drawn for a few display frames; answers the draw counts.
async function settled(page) {
  return page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    await document.fonts.ready;
    let last = JSON.stringify(window.__QZ_SHEET_DRAWS__);
    for (let quiet = 0; quiet < 4; ) {
      await frame();
      const now = JSON.stringify(window.__QZ_SHEET_DRAWS__);
      quiet = now === last ? quiet + 1 : 0;
      last = now;
    }
    return [...window.__QZ_SHEET_DRAWS__].map((n) => n ?? 0);
  });
}

test("the current sheet's canvas shows the side as the export draws it", async () => {
  const page = await app.newPage();
  const { manifest, photos } = drawnZine();
  await openZine(page, manifest, photos);
  // The reference was drawn at 72 dpi: 842 × 595 pixels. Widen the window
  // until the sheet's surface has exactly that size.
  const want = [842, 595];
  for (let i = 0; i < 4; i++) {
    const w = await page.$eval('.sheet[data-sheet="0"] canvas', (c) => c.width);
    if (w === want[0]) break;
    const vp = page.viewportSize();
    await page.setViewportSize({ width: vp.width + want[0] - w, height: 1400 });
    await settled(page);
  }
  await settled(page);
  const png = fs.readFileSync(path.join(fixtures, "golden/side-drawn.png")).toString("base64");
  const d = await page.evaluate(async (src) => {
    const canvas = document.querySelector('.sheet[data-sheet="0"] canvas');
    const img = new Image();
    img.src = src;
    await img.decode();
    const ref = new OffscreenCanvas(img.width, img.height).getContext("2d");
    ref.drawImage(img, 0, 0);
    const a = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const b = ref.getImageData(0, 0, img.width, img.height).data;
    let far = 0;
    let near = 0;
    for (let i = 0; i < a.length; i += 4) {
      const m = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (m >= 96) far++;
      else if (m >= 24) near++;
    }
    return { far, near, total: canvas.width * canvas.height, size: [canvas.width, canvas.height] };
  }, `data:image/png;base64,${png}`);
  assert.deepEqual(d.size, want);
  // As for the draw lists replayed alone, but the editor also draws its
  // fold and cut guides, one pixel wide at this size.
  assert.ok(d.far < d.total * 0.006, `${d.far} of ${d.total} pixels far off`);
  assert.ok(d.near < d.total * 0.03, `${d.near} of ${d.total} pixels somewhat off`);
  assert.deepEqual(app.errors, []);
});

test("a change draws only the sheet it changed, and nothing changed draws nothing", async () => {
  const page = await app.newPage();
  const { manifest, photos } = drawnZine();
  const drawn = manifest.docs[0];
  const twoSided = {
    f: "gatefold",
    vi: 0,
    name: "Two",
    o: "l",
    p: "A4",
    pw: 297,
    ph: 210,
    pad: 3,
    rc: 2,
    sides: [
      { frames: [{ id: "itree" }, { id: 0 }, { id: 0 }, { id: 0 }], texts: [] },
      { frames: [{ id: 0 }, { id: "isunset" }, { id: 0 }, { id: 0 }], texts: [] },
    ],
  };
  const zine = { ...manifest, docs: [drawn, twoSided, { ...drawn, name: "Again" }] };
  await openZine(page, zine, photos);
  const first = await settled(page);
  assert.equal(first.length, 3);
  first.forEach((n, i) => assert.ok(n >= 1, `sheet ${i} drawn`));

  // Frames pass, and actions that change nothing any sheet shows go by.
  await page.evaluate(async () => {
    const hooks = window.__QZ_SHEETS__;
    await hooks.run({ a: "page.land", start: false });
    await hooks.run({ a: "sheet.rename", sheet: 2, name: "Renamed" });
  });
  assert.deepEqual(await settled(page), first);

  // The other side of the middle sheet: that sheet alone is drawn again.
  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "side.show", sheet: 1, side: 1 }));
  const after = await settled(page);
  assert.deepEqual(after, [first[0], first[1] + 1, first[2]]);

  // A new picture of a photo redraws the sheets holding it: only the first
  // and last sheets show the webp one.
  await page.evaluate(async (url) => {
    const blob = await (await fetch(url)).blob();
    window.__QZ_SHEETS__.setPhotoImage("iwebp", "f", await createImageBitmap(blob));
  }, photos.iwebp);
  assert.deepEqual(await settled(page), [after[0] + 1, after[1], after[2] + 1]);
  assert.deepEqual(app.errors, []);
});

// A redraw copies the pictures that did not move from the drawing before and
// draws the one that did anew: the sheet then shows what a first drawing of
// the changed zine shows, to the pixel.
test("a redraw after a photo is zoomed shows what a fresh drawing shows", async () => {
  const pixels = (page) =>
    page.$eval('.sheet[data-sheet="0"] canvas', (c) =>
      Array.from(c.getContext("2d").getImageData(0, 0, c.width, c.height).data),
    );
  const { manifest, photos } = drawnZine();
  const redrawn = await app.newPage();
  await openZine(redrawn, manifest, photos);
  await settled(redrawn);
  await redrawn.evaluate(async () => {
    const hooks = window.__QZ_SHEETS__;
    await hooks.run({ a: "frame.select", panel: 3, path: "" });
    await hooks.run({ a: "frame.set", field: "z", value: 1.4 });
    await hooks.run({ a: "frame.select" });
  });
  await settled(redrawn);

  const zoomed = structuredClone(manifest);
  zoomed.docs[0].sides[0].frames[3].z = 1.4;
  const fresh = await app.newPage();
  await openZine(fresh, zoomed, photos);
  await settled(fresh);

  const [a, b] = [await pixels(redrawn), await pixels(fresh)];
  assert.equal(a.length, b.length);
  let differing = 0;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) differing++;
  assert.equal(differing, 0);
  const before = structuredClone(manifest);
  const untouched = await app.newPage();
  await openZine(untouched, before, photos);
  await settled(untouched);
  const c = await pixels(untouched);
  let moved = 0;
  for (let i = 0; i < a.length; i++) if (a[i] !== c[i]) moved++;
  assert.ok(moved > 1000, `${moved} channel values changed by the zoom`);
  assert.deepEqual(app.errors, []);
});
