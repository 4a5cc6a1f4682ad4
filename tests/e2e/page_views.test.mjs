// The page views: Spreads and All pages show every page upright; the sheet
// tools work there with points turned back into the sheet; two pages swap by
// their grips; the view zooms; the choice is kept in the settings.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openDrawnZine, pastPauses, saidSoon, sharedApp, sideFrames, view, waitFor } from "./harness.mjs";

const app = sharedApp();

async function showView(page, label) {
  await page.click(`.view-switch button:has-text("${label}")`);
  await pastPauses(page);
}

const pageCanvas = (page, n) => page.locator(`.page-cell[data-page="${n}"] canvas`);

async function pointOn(page, n, fx, fy) {
  const box = await pageCanvas(page, n).boundingBox();
  return { x: box.x + box.width * fx, y: box.y + box.height * fy };
}

const selected = async (page) => (await view(page, "selection")).selection;

test("Spreads pair the pages between cover and back, All pages shows them all, and the choice is kept", async () => {
  const { page } = await openDrawnZine(app);
  await showView(page, "Spreads");
  await page.locator(".pages-view .page-canvas").first().waitFor();
  assert.deepEqual(await page.$$eval(".page-row-caption", (els) => els.map((e) => e.textContent)), [
    "Cover",
    "Pages 2–3",
    "Pages 4–5",
    "Pages 6–7",
    "Back",
  ]);
  assert.equal((await view(page, "settings")).mv, "spr");
  await showView(page, "All pages");
  await waitFor(
    () => page.locator(".page-canvas").count(),
    (n) => n === 8,
  );
  assert.equal((await view(page, "settings")).mv, "all");
  // Every page drawn once it is on screen.
  await waitFor(
    () => page.$$eval(".page-canvas", (cs) => cs.filter((c) => c.width > 0 && c.height > 0).length),
    (n) => n === 8,
  );
  await showView(page, "Sheet");
  await page.locator(".sheet-canvas").first().waitFor();
  assert.equal((await view(page, "settings")).mv, "sheet");
  await page.close();
});

test("a photo carried onto an upright page lands on its panel, and a click picks the part it shows there", async () => {
  const { page } = await openDrawnZine(app);
  await showView(page, "All pages");
  await pageCanvas(page, 3).waitFor();
  // Page 3 is panel 2, printed upside down and empty.
  const thumb = page.locator('li[data-photo="itree"] .pictures-thumb');
  const from = await thumb.boundingBox();
  const to = await pointOn(page, 3, 0.3, 0.3);
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++)
    await page.mouse.move(
      from.x + from.width / 2 + ((to.x - from.x - from.width / 2) * i) / 10,
      from.y + from.height / 2 + ((to.y - from.y - from.height / 2) * i) / 10,
    );
  await page.mouse.up();
  assert.equal((await sideFrames(page))[2].id, "itree");
  await pastPauses(page);
  // Page 4 is panel 1, upside down on the sheet and split side by side: its
  // left part on the upright page is the first part, though it prints on the right.
  for (const [fx, path] of [
    [0.2, "0"],
    [0.8, "1"],
  ]) {
    const p = await pointOn(page, 4, fx, 0.5);
    await page.mouse.click(p.x, p.y);
    await pastPauses(page);
    assert.deepEqual(await selected(page), { panel: 1, path }, `clicked at ${fx} of page 4`);
  }
  await page.close();
});

test("two pages swap by picking their grips, or by dragging one grip onto another page", async () => {
  const { page } = await openDrawnZine(app);
  await showView(page, "All pages");
  await pageCanvas(page, 1).waitFor();
  const before = await sideFrames(page);
  for (const n of [1, 3]) {
    await pageCanvas(page, n).hover();
    await page.click(`.page-cell[data-page="${n}"] .page-grip`);
  }
  assert.equal(await page.textContent(".swap-bar span"), "2 selected");
  await page.click('.swap-bar button:has-text("Swap pages")');
  await saidSoon(page, "Swapped Cover and Page 3");
  let frames = await sideFrames(page);
  // Page 1 is panel 7 (upright), page 3 panel 2 (upside down): each still reads upright.
  assert.equal(frames[2].id, before[7].id);
  assert.equal(frames[7].id ?? 0, before[2].id ?? 0);
  assert.equal(await page.locator(".swap-bar").count(), 0);
  // Dragging page 5's grip onto page 8.
  await pageCanvas(page, 5).hover();
  const grip = await page.locator('.page-cell[data-page="5"] .page-grip').boundingBox();
  const target = await pointOn(page, 8, 0.5, 0.5);
  await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 8; i++)
    await page.mouse.move(grip.x + ((target.x - grip.x) * i) / 8, grip.y + ((target.y - grip.y) * i) / 8);
  assert.equal(await page.locator(".swap-ghost").count(), 1);
  assert.equal(await page.locator('.page-cell[data-page="8"].swap-target').count(), 1);
  await page.mouse.up();
  await saidSoon(page, "Swapped Page 5 and Back");
  // Page 5 (panel 0, upside down) and the back (panel 6, upright, split in two stacked parts).
  frames = await sideFrames(page);
  assert.equal(frames[6].id, before[0].id);
  assert.deepEqual(
    frames[0].sp.a.map((part) => part.id),
    before[6].sp.a.map((part) => part.id),
  );
  // One undo takes the last swap back whole.
  await page.keyboard.press("Control+z");
  const undone = await waitFor(
    () => sideFrames(page),
    (f) => f[6].id !== before[0].id,
  );
  assert.equal(undone[0].id, before[0].id);
  await page.close();
});

test("Ctrl + wheel zooms the page views about the pointer, within their limits", async () => {
  const { page } = await openDrawnZine(app);
  await showView(page, "Spreads");
  await pageCanvas(page, 1).waitFor();
  const width = async () => (await pageCanvas(page, 1).boundingBox()).width;
  const w0 = await width();
  const area = await page.locator(".pages-view").boundingBox();
  await page.mouse.move(area.x + 10, area.y + area.height / 2);
  await page.keyboard.down("Control");
  await page.mouse.wheel(0, -20);
  await page.keyboard.up("Control");
  const w1 = await waitFor(width, (w) => w > w0 * 1.2);
  assert.ok(w1 > w0 * 1.2, `${w0} → ${w1}`);
  assert.notEqual(await page.textContent(".view-zoom"), "100%");
  await page.keyboard.down("Control");
  for (let i = 0; i < 30; i++) await page.mouse.wheel(0, -50);
  await page.keyboard.up("Control");
  const most = await waitFor(
    () => page.textContent(".view-zoom"),
    (t) => t === "300%",
  );
  assert.equal(most, "300%");
  await page.click(".view-zoom");
  assert.ok(Math.abs((await width()) - w0) < 1);
  await page.close();
});

test("a double click on a text on an upside-down page edits it there, upright, and the Sheet view shows the typing", async () => {
  const { page } = await openDrawnZine(app);
  // Page 3 is panel 2, printed upside down.
  await page.evaluate(async () => {
    const hooks = window.__QZ_SHEETS__;
    await hooks.run({ a: "frame.select", panel: 2 });
    await hooks.run({ a: "text.new" });
    // The part again, so the first click of the double click selects the text.
    await hooks.run({ a: "frame.select", panel: 2 });
  });
  const text = (await view(page, "manifest", { now: 0 })).docs[0].sides[0].texts.at(-1);
  await showView(page, "Spreads");
  await pageCanvas(page, 3).evaluate((el) => el.scrollIntoView({ block: "center" }));
  await pastPauses(page);
  // Panel 2 is the third of four across the top row; turned, its page reads from the sheet's far corner.
  const at = await pointOn(page, 3, 1 - (text.x * 4 - 2), 1 - text.y * 2);
  await page.mouse.dblclick(at.x, at.y);
  const editor = page.locator("textarea.text-in-place");
  await editor.waitFor();
  const box = await editor.boundingBox();
  assert.ok(Math.abs(box.x + box.width / 2 - at.x) < 2, "centred across on the text as the page shows it");
  assert.ok(Math.abs(box.y + box.height / 2 - at.y) < 2, "centred down on the text");
  // The text is turned with its upside-down panel, so on the upright page it reads upright.
  assert.match(await editor.evaluate((el) => getComputedStyle(el).transform), /^matrix\(1, /);
  assert.equal(await page.evaluate(() => document.activeElement?.classList.contains("text-in-place")), true);
  await page.keyboard.type("Upright");
  await page.keyboard.press("Escape");
  await editor.waitFor({ state: "detached" });
  assert.equal((await view(page, "settings")).mv, "spr", "the editor opened without leaving the page view");
  await showView(page, "Sheet");
  await page.locator(".sheet-canvas").first().waitFor();
  assert.equal((await view(page, "manifest", { now: 0 })).docs[0].sides[0].texts.at(-1).t, "Upright");
  assert.equal(await page.locator(".text-section .text-line").textContent(), "Upright");
  await page.close();
});
