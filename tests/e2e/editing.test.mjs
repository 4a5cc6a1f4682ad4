// Editing on the sheet with real pointer input: selecting a frame, moving a
// photo inside its frame, carrying it to another frame, and the frame's
// right-click menu undone and redone.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openDrawnZine, pastPauses, sharedApp, sideFrames, view, waitFor } from "./harness.mjs";

const app = sharedApp();

// Finds the grid cell that selects a given panel.
async function cellOf(page, at, panel) {
  for (let row = 0; row < 2; row++) {
    for (let col = 0; col < 4; col++) {
      const p = at(col, row);
      await page.mouse.click(p.x, p.y);
      const s = await view(page, "selection");
      if (s.selection?.panel === panel) return { col, row };
    }
  }
  throw new Error(`no cell selects panel ${panel}`);
}

test("a click selects the frame part under it, and a click in the margin clears it", async () => {
  const { page, box, at } = await openDrawnZine(app);
  const p = at(1, 1);
  await page.mouse.click(p.x, p.y);
  const s = await view(page, "selection");
  assert.equal(typeof s.selection?.panel, "number");
  await page.mouse.click(box.x + 2, box.y + 2);
  assert.equal((await view(page, "selection")).selection, null);
  await page.close();
});

test("dragging a selected photo moves its crop and makes one undo step", async () => {
  const { page, at } = await openDrawnZine(app);
  // Panel 3 holds a plain photo with the default crop.
  const { col, row } = await cellOf(page, at, 3);
  const before = (await sideFrames(page))[3];
  // The checkpoint of the clicks lands first.
  await pastPauses(page);
  const undoBefore = (await view(page, "undo")).undo;
  const p = at(col, row);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  for (let i = 1; i <= 6; i++) await page.mouse.move(p.x + i * 4, p.y + i * 3);
  await page.mouse.up();
  // The step is recorded a moment after the release, and no other follows.
  await pastPauses(page);
  assert.equal((await view(page, "undo")).undo, undoBefore + 1);
  const moved = (await sideFrames(page))[3];
  assert.equal(moved.id, before.id);
  // Either sign: a panel printed upside down moves its crop against the pointer.
  assert.ok(Math.abs(moved.x ?? 0) > 0.01 && Math.abs(moved.y ?? 0) > 0.01, JSON.stringify(moved));
  await page.close();
});

test("carrying a photo onto another photo swaps them", async () => {
  const { page, at } = await openDrawnZine(app);
  const a = await cellOf(page, at, 3);
  const b = await cellOf(page, at, 4);
  const [idA, idB] = [(await sideFrames(page))[3].id, (await sideFrames(page))[4].id];
  await page.mouse.click(at(a.col, a.row).x, at(a.col, a.row).y);
  const from = at(a.col, a.row);
  const to = at(b.col, b.row);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 12, from.y + ((to.y - from.y) * i) / 12);
  }
  await page.mouse.up();
  const ids = async () => (await sideFrames(page)).slice(3, 5).map((f) => f.id);
  assert.deepEqual(await waitFor(ids, (got) => got[0] === idB), [idB, idA]);
  await page.close();
});

test("the frame menu splits a frame; undo restores it with a message and redo brings it back", async () => {
  const { page, at } = await openDrawnZine(app);
  const { col, row } = await cellOf(page, at, 3);
  const original = JSON.stringify(await sideFrames(page));
  await pastPauses(page);
  const p = at(col, row);
  await page.mouse.click(p.x, p.y, { button: "right" });
  const item = page.getByRole("menuitem", { name: "Split side by side" });
  await item.waitFor();
  await item.click();
  await pastPauses(page);
  const split = await sideFrames(page);
  assert.ok(split[3].sp, JSON.stringify(split[3]));
  assert.equal(await page.getByRole("menu").count(), 0);

  await page.keyboard.press("Control+z");
  await page.getByText(/^Undone: /).first().waitFor();
  assert.equal(JSON.stringify(await sideFrames(page)), original);

  await page.keyboard.press("Control+Shift+z");
  await page.getByText(/^Redone: /).first().waitFor();
  assert.ok((await sideFrames(page))[3].sp);
  await page.keyboard.press("Control+z");
  await page.getByText(/^Undone: /).first().waitFor();
  await page.keyboard.press("Control+y");
  await page.getByText(/^Redone: /).first().waitFor();
  assert.ok((await sideFrames(page))[3].sp);
  await page.close();
});
