// The Sheet view's fit and zoom: a sheet fits its area exactly, outline
// included; Ctrl + wheel away from a photo zooms the view within its limits
// about the pointer; the pixels follow once the zooming pauses; the zoom
// button says the zoom and brings it back to 100 %.
import assert from "node:assert/strict";
import { test } from "node:test";
import { advance, openDrawnZine, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();

const zoomOf = (page) => page.evaluate(() => window.__QZ_VIEW_ZOOM__.viewZoom.value);

async function layout(page) {
  return page.evaluate(() => {
    const area = document.querySelector(".sheets");
    const canvas = document.querySelector('.sheet[data-sheet="0"] canvas');
    const a = area.getBoundingClientRect();
    const c = canvas.getBoundingClientRect();
    return {
      area: { x: a.x, y: a.y, w: area.clientWidth, h: area.clientHeight, bottom: a.y + area.clientHeight },
      canvas: { x: c.x, y: c.y, w: c.width, h: c.height, px: canvas.width },
      ratio: canvas.width / canvas.height,
      scroll: { x: area.scrollLeft, y: area.scrollTop },
    };
  });
}

test("a sheet fits its area exactly, its outline on screen", async () => {
  const { page } = await openDrawnZine(app);
  for (const [width, height] of [
    [1400, 900],
    [1400, 600],
    [900, 900],
  ]) {
    await page.setViewportSize({ width, height });
    const fitOf = (l) => Math.min(l.area.w - 24, (l.area.h - 24 - 34) * l.ratio);
    const l = await waitFor(
      () => layout(page),
      (x) => Math.abs(x.area.h - (height - x.area.y)) < 1 && Math.abs(x.canvas.w - fitOf(x)) < 1,
    );
    const fit = fitOf(l);
    assert.ok(Math.abs(l.canvas.w - fit) < 1, `${width} × ${height}: ${l.canvas.w} wide, the fit says ${fit}`);
    // The outline lies 4 px outside the sheet and is 2 px wide.
    assert.ok(l.canvas.y + l.canvas.h + 6 <= l.area.bottom, `${width} × ${height}: bottom ${l.canvas.y + l.canvas.h}`);
    assert.equal(l.scroll.y, 0);
  }
  await page.close();
});

test("Ctrl + wheel away from a photo zooms the view about the pointer, within its limits", async () => {
  const { page, at } = await openDrawnZine(app);
  await page.setViewportSize({ width: 1400, height: 900 });
  // Laid out and drawn at the new size (one pixel per point here), and still: the photos' pictures and the
  // top bar arrive over a few frames after opening and may move the sheet once more.
  let last = null;
  const { now: before } = await waitFor(
    async () => {
      const prev = last;
      last = await layout(page);
      return { prev, now: last };
    },
    ({ prev, now }) =>
      JSON.stringify(prev) === JSON.stringify(now) &&
      Math.abs(now.area.h - (900 - now.area.y)) < 1 &&
      Math.abs(now.canvas.px - now.canvas.w) < 1,
  );
  assert.equal(await page.textContent(".view-zoom"), "100%");
  // A point off centre, nothing selected: the view zooms, not a photo.
  const p = at(1, 0, 0.3, 0.4);
  const fx = (p.x - before.canvas.x) / before.canvas.w;
  const fy = (p.y - before.canvas.y) / before.canvas.h;
  await page.mouse.move(p.x, p.y);
  await page.keyboard.down("Control");
  await page.mouse.wheel(0, -20);
  await page.keyboard.up("Control");
  const z = Math.exp(20 * 0.02);
  await waitFor(
    () => zoomOf(page),
    (v) => Math.abs(v - z) < 1e-9,
  );
  const l = await waitFor(
    () => layout(page),
    (x) => Math.abs(x.canvas.w - before.canvas.w * z) < 1,
  );
  const spot = (x) => [x.canvas.x + fx * x.canvas.w, x.canvas.y + fy * x.canvas.h];
  const stays = await waitFor(
    () => layout(page),
    (x) => Math.hypot(spot(x)[0] - p.x, spot(x)[1] - p.y) < 1.5,
  );
  assert.ok(Math.hypot(spot(stays)[0] - p.x, spot(stays)[1] - p.y) < 1.5, `the spot under the pointer stays: ${spot(stays)} for ${[p.x, p.y]}`);
  assert.equal(await page.textContent(".view-zoom"), `${Math.round(z * 100)}%`);
  // The pixels are sized again only once the zooming has paused.
  assert.equal(l.canvas.px, before.canvas.px);
  await advance(page, 200);
  await waitFor(
    () => layout(page),
    (x) => x.canvas.px > before.canvas.px * 1.3,
  );

  // Beside the sheet, too, and never past 600 % or under 25 %.
  const beside = { x: before.area.x + 4, y: before.area.y + before.area.h - 4 };
  await page.mouse.move(beside.x, beside.y);
  await page.keyboard.down("Control");
  for (let i = 0; i < 6; i++) await page.mouse.wheel(0, -100);
  assert.equal(await zoomOf(page), 6);
  for (let i = 0; i < 8; i++) await page.mouse.wheel(0, 100);
  assert.equal(await zoomOf(page), 0.25);
  await page.keyboard.up("Control");

  // The button: back to 100 % at the top left.
  await page.keyboard.down("Control");
  await page.mouse.move(p.x, p.y);
  for (let i = 0; i < 4; i++) await page.mouse.wheel(0, -100);
  await page.keyboard.up("Control");
  await page.click(".view-zoom");
  assert.equal(await zoomOf(page), 1);
  const back = await waitFor(
    () => layout(page),
    (x) => Math.abs(x.canvas.w - before.canvas.w) < 1,
  );
  assert.deepEqual(back.scroll, { x: 0, y: 0 });
  assert.equal(await page.textContent(".view-zoom"), "100%");
  await page.close();
});
