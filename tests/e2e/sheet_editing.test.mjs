// Editing on the sheet end to end: carrying a photo from Pictures, dragging
// a crop (with and without momentum), turning with a corner handle and the
// undo keys, and the turned view's mirrored clicks.
import assert from "node:assert/strict";
import { test } from "node:test";
import { advance, drawnZineDir, openDrawnZine, pastPauses, sharedApp, sideFrames, view, waitFor, zineWithPhotos } from "./harness.mjs";

const app = sharedApp();

const selected = async (page) => (await view(page, "selection")).selection;
const undoCount = async (page) => (await view(page, "undo")).undo;

// The fixture: a landscape eight-page fold, four panels across and two down;
// panel 2 is empty, 3 and 4 hold photos with the default crop.
const openZine = () => openDrawnZine(app);

async function cellOf(page, at, panel) {
  for (let row = 0; row < 2; row++) {
    for (let col = 0; col < 4; col++) {
      const p = at(col, row);
      await page.mouse.click(p.x, p.y);
      if ((await selected(page))?.panel === panel) return { col, row };
    }
  }
  throw new Error(`no cell selects panel ${panel}`);
}

test("a photo carried from Pictures onto an empty frame fills it, its picture following the pointer", async () => {
  const { page, at } = await openZine();
  const { col, row } = await cellOf(page, at, 2);
  await page.mouse.click(at(col, row).x, at(col, row).y);
  const thumb = page.locator('li[data-photo="itree"] .pictures-thumb');
  const from = await thumb.boundingBox();
  const to = at(col, row);
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) {
    const x = from.x + from.width / 2 + ((to.x - from.x - from.width / 2) * i) / 10;
    const y = from.y + from.height / 2 + ((to.y - from.y - from.height / 2) * i) / 10;
    await page.mouse.move(x, y);
  }
  const ghost = await page.locator(".carry-ghost").boundingBox();
  assert.ok(ghost, "the carried photo's picture shows");
  assert.ok(Math.abs(ghost.x + ghost.width / 2 - to.x) < 2 && Math.abs(ghost.y + ghost.height / 2 - to.y) < 2);
  // It shows the photo itself, not the stand-in card of one not decoded.
  const mid = await page.$eval(".carry-ghost", (c) => [
    ...c.getContext("2d").getImageData(c.width / 2, c.height / 2, 1, 1).data,
  ]);
  assert.notDeepEqual(mid.slice(0, 3), [0xd8, 0xd2, 0xc8]);
  assert.equal((await view(page, "selection")).state, "sheet.carrying");
  await page.mouse.up();
  assert.equal((await sideFrames(page))[2].id, "itree");
  assert.deepEqual(await selected(page), { panel: 2, path: "" });
  assert.equal(await page.locator(".carry-ghost").count(), 0);
  assert.equal(await page.evaluate(() => document.body.classList.contains("carrying")), false);
  await page.close();
});

// Moves the pressed pointer in steps, `pause` ms apart on the page's clock,
// then releases it `pause` ms after the last; answers the crop at the release
// and half a second later.
async function dragCrop(page, p, { step, steps, pause }) {
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) {
    await advance(page, pause);
    await page.mouse.move(p.x + i * step, p.y);
  }
  await advance(page, pause);
  await page.mouse.up();
  const released = (await sideFrames(page))[3];
  await advance(page, 500);
  return { released, later: (await sideFrames(page))[3] };
}

// One display frame between the fast steps; the slow ones pause past the
// 70 ms within which a release still counts as moving.
for (const c of [
  { name: "a slow release stops at once", step: 3, steps: 8, pause: 90, glides: false },
  { name: "a fast release glides on", step: 16, steps: 6, pause: 16, glides: true },
]) {
  test(`dragging a crop moves it as one undo step; ${c.name}`, async () => {
    const { page, at } = await openZine();
    const { col, row } = await cellOf(page, at, 3);
    await pastPauses(page);
    const undoBefore = await undoCount(page);
    const x0 = (await sideFrames(page))[3].x ?? 0;
    const { released, later } = await dragCrop(page, at(col, row), c);
    assert.ok(Math.abs((released.x ?? 0) - x0) > 0.005, JSON.stringify(released));
    const glide = Math.abs((later.x ?? 0) - (released.x ?? 0));
    if (c.glides) assert.ok(glide > 0.002, `glided ${glide}`);
    else assert.equal(glide, 0);
    assert.equal(await undoCount(page), undoBefore + 1);
    await pastPauses(page);
    assert.equal(await undoCount(page), undoBefore + 1);
    await page.close();
  });
}

test("a corner handle turns the photo by the pointer's angle; the undo keys take it back and forth", async () => {
  const { page, at } = await openZine();
  const { col, row } = await cellOf(page, at, 3);
  const centre = at(col, row);
  // Hovering shows the rotate cursor near a corner of the selection box.
  const canvas = page.locator('.sheet[data-sheet="0"] canvas');
  const box = await canvas.boundingBox();
  const cellW = box.width / 4;
  const cellH = box.height / 2;
  let handle = null;
  // The photo's box may run past the canvas on one side: look on both.
  for (let dx = cellW * 0.4; dx < cellW * 1.4 && !handle; dx += 4) {
    for (const sx of [dx, -dx]) {
      for (const dy of [-cellH * 0.5 - 6, -cellH * 0.5 - 2, cellH * 0.5 + 2, cellH * 0.5 + 6]) {
        await page.mouse.move(centre.x + sx, centre.y + dy);
        if ((await canvas.evaluate((c) => c.style.cursor)).includes("alias")) {
          handle = { x: centre.x + sx, y: centre.y + dy };
          break;
        }
      }
      if (handle) break;
    }
  }
  assert.ok(handle, "a corner handle shows the rotate cursor");
  const r0 = (await sideFrames(page))[3].r ?? 0;
  const undoBefore = await undoCount(page);
  // Sweep 30° about the photo's centre.
  const radius = Math.hypot(handle.x - centre.x, handle.y - centre.y);
  const a0 = Math.atan2(handle.y - centre.y, handle.x - centre.x);
  await page.mouse.down();
  for (let i = 1; i <= 6; i++) {
    const a = a0 + ((Math.PI / 6) * i) / 6;
    await page.mouse.move(centre.x + radius * Math.cos(a), centre.y + radius * Math.sin(a));
  }
  await page.mouse.up();
  const r1 = (await sideFrames(page))[3].r ?? 0;
  assert.ok(Math.abs(r1 - r0 - 30) < 4, `turned from ${r0} to ${r1}`);
  await pastPauses(page);
  assert.equal(await undoCount(page), undoBefore + 1);

  const cases = [
    { keys: "Control+z", message: /^Undone: /, r: r0 },
    { keys: "Control+Shift+z", message: /^Redone: /, r: r1 },
    { keys: "Control+z", message: /^Undone: /, r: r0 },
    { keys: "Control+y", message: /^Redone: /, r: r1 },
  ];
  for (const c of cases) {
    await page.keyboard.press(c.keys);
    await page.getByText(c.message).first().waitFor();
    const r = await waitFor(async () => (await sideFrames(page))[3].r ?? 0, (v) => Math.abs(v - c.r) < 1e-6, 2000);
    assert.ok(Math.abs(r - c.r) < 1e-6, `${c.keys}: r ${r}, wanted ${c.r}`);
  }
  await page.close();
});

test("the turned view mirrors clicks; F turns it back, and so does another zine", async () => {
  const { page, at } = await openZine();
  const corner = at(3, 1, 0.85, 0.85);
  await page.mouse.click(corner.x, corner.y);
  const bottomRight = await selected(page);
  assert.equal(typeof bottomRight?.panel, "number");
  const flip = page.getByRole("button", { name: "🙃 Flip 180°" });
  await flip.click();
  assert.equal(await flip.getAttribute("aria-pressed"), "true");
  const mirrored = at(0, 0, 0.15, 0.15);
  await page.mouse.click(mirrored.x, mirrored.y);
  assert.deepEqual(await selected(page), bottomRight);

  await page.keyboard.press("f");
  assert.equal(await flip.getAttribute("aria-pressed"), "false");
  await page.mouse.click(mirrored.x, mirrored.y);
  assert.notEqual((await selected(page))?.panel, bottomRight.panel);

  await page.keyboard.press("f");
  assert.equal(await flip.first().getAttribute("aria-pressed"), "true");
  const { manifest } = zineWithPhotos(drawnZineDir);
  await page.evaluate((m) => window.__QZ_SHEETS__.run({ a: "zine.open", manifest: m }), manifest);
  await page.waitForFunction(() => window.__QZ_VIEW__("tabs", {}).zines.length === 2);
  const pressed = () => flip.first().getAttribute("aria-pressed");
  assert.equal(await waitFor(pressed, (v) => v === "false"), "false");
  await page.close();
});
