// Photos across two pages: a photo carried from Pictures onto the join of
// pages 2 and 3 (Sheet view and Spreads view) shows a preview on the way,
// lands as one continuous picture over both pages, and moving one half moves
// the other with it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openDrawnZine, pastPauses, sharedApp, sideFrames, view, waitFor } from "./harness.mjs";

const app = sharedApp();

// The drawn zine is a mini: pages 2 and 3 are panels 3 and 2 of the top row,
// printed upside down. With no spacing their frames meet on the join. Its
// sunset photo is given a picture of fine diagonal stripes, which line up
// across the join only when both halves show one photo.
async function openWithoutSpacing() {
  const opened = await openDrawnZine(app);
  await opened.page.evaluate(async () => {
    const c = new OffscreenCanvas(400, 300);
    const g = c.getContext("2d");
    const px = g.createImageData(400, 300);
    for (let y = 0; y < 300; y++)
      for (let x = 0; x < 400; x++) {
        const v = 128 + 100 * Math.sin((2 * Math.PI * (x + 2 * y)) / 37);
        px.data.set([v, v, 255 - v, 255], (y * 400 + x) * 4);
      }
    g.putImageData(px, 0, 0);
    window.__QZ_SHEETS__.setPhotoImage("isunset", "f", await createImageBitmap(c));
    await window.__QZ_SHEETS__.run({ a: "sheet.pad", value: 0 });
  });
  await pastPauses(opened.page);
  return opened;
}

async function carry(page, photo, to) {
  const thumb = await page.locator(`li[data-photo="${photo}"] .pictures-thumb`).boundingBox();
  const from = { x: thumb.x + thumb.width / 2, y: thumb.y + thumb.height / 2 };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++)
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 12, from.y + ((to.y - from.y) * i) / 12);
}

async function drag(page, from, dx) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 6; i++) await page.mouse.move(from.x + (dx * i) / 6, from.y);
  await page.mouse.up();
  await pastPauses(page);
}

// The two halves of the link on pages 2 and 3.
async function halves(page) {
  const f = await sideFrames(page);
  return [f[3], f[2]];
}

function assertLinked([left, right], photo) {
  assert.equal(left.id, photo);
  assert.equal(right.id, photo);
  assert.ok(left.span && right.span, "both frames carry the link");
  assert.equal(left.span.key, right.span.key);
  assert.deepEqual([left.span.index, right.span.index], [0, 1]);
}

// Offset of the photo from its planned place, in millimetres on paper.
const offsetMm = (f) => (f.x - f.span.origin) * f.span.width;

/**
 * The grey levels of a column of a canvas at x (a fraction of its width),
 * sampled at 40 heights between y0 and y1 (fractions of its height).
 */
async function column(page, selector, x, [y0, y1]) {
  return page.evaluate(
    ({ selector, x, y0, y1 }) => {
      const c = document.querySelector(selector);
      const d = c.getContext("2d").getImageData(Math.round(x * c.width), 0, 1, c.height).data;
      const out = [];
      for (let i = 0; i < 40; i++) {
        const at = Math.floor((y0 + ((y1 - y0) * (i + 0.5)) / 40) * c.height) * 4;
        out.push((d[at] + d[at + 1] + d[at + 2]) / 3);
      }
      return out;
    },
    { selector, x, y0, y1 },
  );
}

const apart = (a, b) => a.reduce((sum, v, i) => sum + Math.abs(v - b[i]), 0) / a.length;

/**
 * One picture running on across a join: the columns just either side of it
 * differ no more than two columns as far apart on one side, and the picture
 * there is not plain.
 */
function assertContinuous([left, right, further], what) {
  const range = Math.max(...right) - Math.min(...right);
  assert.ok(range > 20, `${what}: the photo shows detail along the join (${range})`);
  const across = apart(left, right);
  const within = apart(right, further);
  assert.ok(across < 2 * within + 8, `${what}: across the join ${across}, beside it ${within}`);
}

test("a photo dropped on the join of pages 2 and 3 on the sheet runs across both, and its halves move together", async () => {
  const { page, box, at } = await openWithoutSpacing();
  const sheet = '.sheet[data-sheet="0"] canvas';
  // On the join of the top row's panels 2 and 3.
  await carry(page, "isunset", { x: box.x + box.width * 0.75 + 2, y: at(2, 0).y });
  const caption = await waitFor(
    () => page.locator(".spread-preview-caption").textContent().catch(() => null),
    (t) => t !== null,
  );
  // Page 2 holds a photo already.
  assert.equal(caption, "Replace both frames");
  assert.equal(await page.locator(".spread-preview-page").count(), 2);
  await page.mouse.up();
  await pastPauses(page);
  assert.equal(await page.locator(".spread-preview").count(), 0);
  assertLinked(await halves(page), "isunset");
  assert.equal((await view(page, "undo")).undo >= 1, true);

  // One picture across the join, three quarters across the sheet (its top
  // row only, clear of the frames' rounded corners).
  const topRow = [0.05, 0.45];
  const seam = () => Promise.all([0.746, 0.754, 0.762].map((x) => column(page, sheet, x, topRow)));
  await page.evaluate(() => window.__QZ_SHEETS__.drawNow());
  assertContinuous(await seam(), "dropped");

  // Dragging page 3's half (the sheet's panel 2, upside down) moves page 2's by the same distance on paper.
  await drag(page, at(2, 0, 0.4, 0.6), -30);
  const [left, right] = await halves(page);
  assert.ok(Math.abs(offsetMm(right)) > 1, "the dragged half moved");
  assert.ok(Math.abs(offsetMm(left) - offsetMm(right)) < 1e-6, `${offsetMm(left)} vs ${offsetMm(right)}`);
  await page.evaluate(() => window.__QZ_SHEETS__.drawNow());
  assertContinuous(await seam(), "after the drag");
  await page.close();
});

test("in the Spreads view a photo dropped between pages 2 and 3 fills both facing pages as one picture", async () => {
  const { page } = await openWithoutSpacing();
  await page.click('.view-switch button:has-text("Spreads")');
  await pastPauses(page);
  const two = page.locator('.page-cell[data-page="2"] canvas');
  const three = page.locator('.page-cell[data-page="3"] canvas');
  await three.waitFor();
  await two.scrollIntoViewIfNeeded();
  await pastPauses(page);
  const a = await two.boundingBox();
  const b = await three.boundingBox();
  await carry(page, "isunset", { x: (a.x + a.width + b.x) / 2, y: a.y + a.height / 2 });
  await waitFor(
    () => page.locator(".spread-preview-page").count(),
    (n) => n === 2,
  );
  await page.mouse.up();
  await pastPauses(page);
  assertLinked(await halves(page), "isunset");
  // The right edge of page 2 runs on into the left edge of page 3.
  const rows = [0.1, 0.9];
  const seam = () =>
    Promise.all([
      column(page, '.page-cell[data-page="2"] canvas', 0.995, rows),
      column(page, '.page-cell[data-page="3"] canvas', 0.005, rows),
      column(page, '.page-cell[data-page="3"] canvas', 0.015, rows),
    ]);
  // The pages redraw at the next display frame.
  const columns = await waitFor(seam, ([l, r]) => apart(l, r) < 40);
  assertContinuous(columns, "facing pages");
  await page.close();
});
