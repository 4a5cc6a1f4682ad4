// The side panel's Page and Spine sections and the "Change fold" dialog, on a
// real engine in the page: values reach the sheet and redraw it, and pouring
// into another fold is one step that Ctrl+Z takes back.
import assert from "node:assert/strict";
import { test } from "node:test";
import { saidSoon, sharedApp, view, waitFor } from "./harness.mjs";

const app = sharedApp();

const draws = (page) => page.evaluate(() => window.__QZ_SHEET_DRAWS__[0] ?? 0);
const folds = async (page) => (await view(page, "editor")).sheets.map((s) => `${s.fold}:${s.vi}`);

async function newZine(fold, o) {
  const page = await app.newPage();
  await page.evaluate(
    async ({ fold, o }) => {
      const hooks = window.__QZ_SHEETS__;
      await hooks.run({ a: "zine.start", fold, vi: 0, paper: "A4", o, name: "Trip" });
      await hooks.run({ a: "page.land", start: false });
    },
    { fold, o },
  );
  await page.waitForSelector('.sheet[data-sheet="0"] canvas');
  await waitFor(() => draws(page), (n) => n > 0);
  return page;
}

test("typing 25 into the page spacing field sets 20 and redraws the sheet", async () => {
  const page = await newZine("mini8", "l");
  const drawn = await draws(page);
  const field = page.locator('.page-section input.number[aria-label="Spacing"]');
  await field.fill("25");
  await field.press("Enter");
  assert.equal((await view(page, "panel.page")).pad, 20);
  assert.equal(await field.inputValue(), "20");
  assert.ok((await waitFor(() => draws(page), (n) => n > drawn)) > drawn, "the sheet was drawn again");
  // Arrow keys move the slider itself, not whatever the sheet has selected.
  await page.focus("#page-pad");
  await page.keyboard.press("ArrowLeft");
  assert.equal((await view(page, "panel.page")).pad, 19.5);
  await page.close();
});

test("Change fold pours the zine into another fold, and Ctrl+Z brings the old sheets back", async () => {
  const page = await newZine("mini8", "l");
  // A step of its own before the dialog opens, for keys in the dialog to leave alone.
  await page.evaluate(async () => {
    await window.__QZ_SHEETS__.run({ a: "sheet.pad", value: 5 });
    await window.__QZ_SHEETS__.run({ a: "checkpoint" });
  });
  await page.click('.page-section button:text("Change fold")');
  const dialog = page.locator('[role="dialog"][aria-label="Change fold"]');
  await dialog.waitFor();
  const focused = await waitFor(
    () => page.evaluate(() => document.activeElement?.tagName),
    (t) => t === "H2",
  );
  assert.equal(focused, "H2", "the heading takes the focus");
  assert.equal(await dialog.locator("button:text('Apply')").isDisabled(), true, "nothing to change yet");

  const option = dialog.locator("#fold-dialog-fold option", { hasText: "Accordion fold · B: 6 panels" });
  await dialog.locator("#fold-dialog-fold").selectOption(await option.getAttribute("value"));
  await waitFor(() => dialog.locator(".fold-line").textContent(), (t) => t.includes("1 → 1"));
  const line = await dialog.locator(".fold-line").textContent();
  assert.equal(line, "All pages will flow in reading order. Sheets: 1 → 1.");
  // Keys typed in the dialog reach nothing behind it: this Ctrl+Z undoes nothing.
  await page.keyboard.press("Control+z");
  assert.equal(await dialog.isVisible(), true);
  assert.equal((await view(page, "panel.page")).pad, 5);

  await dialog.locator("button:text('Apply')").click();
  await dialog.waitFor({ state: "detached" });
  assert.deepEqual(await folds(page), ["accordion:1"]);

  await page.keyboard.press("Control+z");
  await saidSoon(page, /Undone: Change fold/);
  assert.deepEqual(await folds(page), ["mini8:0"]);
  assert.equal((await view(page, "panel.page")).pad, 5, "only the pouring was taken back");
  await page.close();
});

test("the Spine section shows only on a fold with a spine, and its width redraws the sheet", async () => {
  const page = await newZine("mini8", "l");
  assert.equal(await page.locator(".page-section").count(), 1);
  assert.equal(await page.locator(".spine-section").count(), 0);

  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "zine.refold", fold: "spine", vi: 0, o: "p" }));
  const width = page.locator("#spine-w");
  await width.waitFor();
  await waitFor(() => draws(page), (n) => n > 0);
  const drawn = await draws(page);
  await width.evaluate((el) => {
    el.value = "20";
    el.dispatchEvent(new Event("input", { bubbles: true }));
  });
  assert.equal((await view(page, "panel.page")).spine.w, 20);
  assert.ok((await waitFor(() => draws(page), (n) => n > drawn)) > drawn, "the sheet was drawn again");

  await page.click(".spine-section .section-toggle");
  assert.equal(await width.count(), 0);
  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "zine.refold", fold: "mini8", vi: 0, o: "l" }));
  await page.locator(".spine-section").waitFor({ state: "detached" });
  // Closed stays closed when a spine shows again.
  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "zine.refold", fold: "spine", vi: 0, o: "p" }));
  await page.locator(".spine-section").waitFor();
  assert.equal(await width.count(), 0);
  await page.close();
});
