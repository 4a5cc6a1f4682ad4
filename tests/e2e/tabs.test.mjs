// Zine tabs and sheet tabs: starting, switching, renaming in place,
// reordering by real pointer drags and by keyboard, deleting with a question.
import assert from "node:assert/strict";
import { test } from "node:test";
import { recordMessages, saidSoon, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();

const zineNames = (page) => page.$$eval(".zine-tab", (els) => els.map((e) => e.querySelector(".tab-name")?.textContent ?? e.querySelector("input")?.value));
const sheetNames = (page) => page.$$eval(".sheet-tab", (els) => els.map((e) => e.querySelector(".tab-name")?.textContent ?? e.querySelector("input")?.value));

// The page redraws after the event that changed it.
async function settled(read, expected) {
  assert.deepEqual(await waitFor(read, (got) => JSON.stringify(got) === JSON.stringify(expected)), expected);
}

async function startZine(page, name) {
  await page.click(name === undefined ? ".new-zine" : ".start-a-zine, .new-zine >> nth=0");
  await page.waitForSelector("#chooser-name");
  if (name) {
    await page.fill("#chooser-name", name);
    await page.press("#chooser-name", "Enter");
  } else {
    await page.click(".start-zine");
  }
  await page.waitForSelector(".sheet-canvas");
}

/** Waits until the tabs have slid into their places: a frame for a slide to begin, then none running. */
async function tabsAtRest(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.waitForFunction(() =>
    document.getAnimations().every((a) => !a.effect?.target?.closest?.(".sheet-tab, .zine-tab")),
  );
}

/** Drags the sheet tab at `from` with the real pointer to the middle of the tab at `to`. */
async function dragTab(page, from, to, { cancel } = {}) {
  await tabsAtRest(page);
  const a = await page.locator(".sheet-tab").nth(from).boundingBox();
  const b = await page.locator(".sheet-tab").nth(to).boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  // Over itself the pointer still travels well past the 5 points that start a drag.
  const nudge = from === to ? Math.min(15, b.width / 2 - 2) : 0;
  await page.mouse.move(b.x + b.width / 2 + nudge, b.y + b.height / 2, { steps: 8 });
  await page.waitForSelector(".tab-ghost");
  if (cancel) await page.keyboard.press("Escape");
  await page.mouse.up();
  await page.waitForSelector(".tab-ghost", { state: "detached" });
}

test("two zines as tabs; sheets added, renamed, dragged and deleted", async () => {
  const page = await app.newPage();
  await startZine(page, "Beach");
  await settled(() => zineNames(page), ["Beach"]);
  assert.match(await page.textContent(".sheet-title"), /^Beach · Eight-page mini · /);

  // A zine started without a name opens its name for editing.
  // The tabs redrawing meanwhile (any engine action does it) keeps what was typed.
  await startZine(page);
  await page.waitForSelector(".zine-tab input.rename");
  await page.keyboard.type("Sec");
  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "settings.set", k: "upt", v: 1 }));
  await page.keyboard.type("ond");
  await page.keyboard.press("Enter");
  await settled(() => zineNames(page), ["Beach", "Second"]);
  assert.equal(await page.getAttribute(".zine-tab.current", "title"), "Click to rename");

  await page.click('.zine-tab:has-text("Beach")');
  await page.waitForFunction(() => document.querySelector(".zine-tab.current")?.textContent.includes("Beach"));
  await settled(() => sheetNames(page), ["Beach"]);
  assert.equal(await page.$$eval(".sheet-tab .tab-close", (b) => b.length), 0, "the only sheet cannot be deleted");

  await page.click(".new-sheet");
  await page.click(".new-sheet");
  await settled(() => sheetNames(page), ["Beach", "Sheet 2", "Sheet 3"]);
  assert.equal(await page.$$eval(".sheet", (s) => s.length), 3);
  assert.equal(await page.getAttribute(".sheet-tab.current", "title"), "Click to rename this sheet");
  assert.equal(await page.getAttribute(".sheet-tab >> nth=0", "title"), "Drag to reorder");

  // Rename in place: Escape keeps the old name, Enter the new trimmed one.
  await page.click(".sheet-tab >> nth=0");
  await page.click(".sheet-tab >> nth=0");
  await page.waitForSelector(".sheet-tab input.rename");
  await page.keyboard.type("Nope");
  await page.keyboard.press("Escape");
  await page.waitForSelector(".sheet-tab input.rename", { state: "detached" });
  await settled(() => sheetNames(page), ["Beach", "Sheet 2", "Sheet 3"]);
  await page.click(".sheet-tab.current");
  await page.fill(".sheet-tab input.rename", "  Cover  ");
  await page.keyboard.press("Enter");
  await settled(() => sheetNames(page), ["Cover", "Sheet 2", "Sheet 3"]);

  // Dragged right, the tab lands after the one under the pointer.
  await dragTab(page, 0, 2);
  await settled(() => sheetNames(page), ["Sheet 2", "Sheet 3", "Cover"]);
  // Dragged left, before it.
  await dragTab(page, 2, 1);
  await settled(() => sheetNames(page), ["Sheet 2", "Cover", "Sheet 3"]);
  // Released over itself, or cancelled with Escape: nothing moves.
  await dragTab(page, 1, 1);
  await dragTab(page, 1, 0, { cancel: true });
  await settled(() => sheetNames(page), ["Sheet 2", "Cover", "Sheet 3"]);
  // The sheets below follow the tabs.
  assert.deepEqual(
    await page.$$eval(".sheet-title", (h) => h.map((e) => e.textContent.split(" · ")[0])),
    ["Sheet 2", "Cover", "Sheet 3"],
  );

  // Alt+arrows move the focused tab's sheet and keep the focus on it.
  await page.focus(".sheet-tab >> nth=1");
  await page.keyboard.press("Alt+ArrowRight");
  await page.waitForFunction(() => document.querySelectorAll(".sheet-tab")[2]?.textContent.includes("Cover"));
  await settled(() => sheetNames(page), ["Sheet 2", "Sheet 3", "Cover"]);
  await page.waitForFunction(() => document.activeElement?.textContent.includes("Cover"));

  // An untouched new sheet goes without a question.
  await page.click('.sheet-tab:has-text("Sheet 3") .tab-close');
  await settled(() => sheetNames(page), ["Sheet 2", "Cover"]);
  assert.equal(await page.$(".zqb"), null);

  // A changed one asks first; Cancel keeps it.
  await page.click('.sheet-tab:has-text("Cover") .tab-close');
  await page.waitForSelector(".zqb");
  assert.equal((await page.textContent(".zqb h2")).trim(), "Delete sheet “Cover”?");
  assert.equal(
    (await page.textContent(".zqb p")).trim(),
    "Its photo placements and text go with it. Photos stay in Pictures.",
  );
  await page.click('.zqr button:has-text("Cancel")');
  await settled(() => sheetNames(page), ["Sheet 2", "Cover"]);
  await page.click('.sheet-tab:has-text("Cover") .tab-close');
  await page.click('.zqr button:has-text("Delete")');
  await page.waitForSelector(".zqb", { state: "detached" });
  await settled(() => sheetNames(page), ["Sheet 2"]);

  // Zine tabs reorder by dragging one onto another.
  const a = await page.locator(".zine-tab").nth(0).boundingBox();
  const b = await page.locator(".zine-tab").nth(1).boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 8 });
  await page.mouse.up();
  await settled(() => zineNames(page), ["Second", "Beach"]);

  // The logo leaves for the start page; the tabs stay, and a click on the
  // current one comes back.
  await page.click(".brand");
  await page.waitForSelector(".start-a-zine");
  await settled(() => zineNames(page), ["Second", "Beach"]);
  assert.equal(await page.$(".zine-tab.current"), null);
  await page.click('.zine-tab:has-text("Beach")');
  await page.waitForSelector(".sheet-canvas");

  // Closing the last zine returns to the start page.
  await page.click('.zine-tab:has-text("Beach") .tab-close');
  await page.click('.zine-tab:has-text("Second") .tab-close');
  await page.waitForSelector(".start-a-zine");
  await settled(() => zineNames(page), []);
  assert.deepEqual(app.errors, []);
});

test("a sheet drawn at the screen's resolution; two-sided folds get side buttons", async () => {
  const context = await app.browser.newContext({ viewport: { width: 1200, height: 900 }, deviceScaleFactor: 2 });
  try {
    const page = await context.newPage();
    await page.addInitScript(recordMessages);
    await page.goto(app.url);
    await page.waitForFunction(() => typeof window.__QZ_SHOWN_MS__ === "number");
    await page.click(".start-a-zine");
    await page.click('.folds .fold[data-fold="gatefold"]');
    await page.fill("#chooser-name", "Gate");
    await page.press("#chooser-name", "Enter");
    await page.waitForSelector(".sheet-canvas");
    const size = await page.$eval(".sheet-canvas", (c) => [c.width, parseFloat(c.style.width)]);
    assert.equal(size[0], Math.round(size[1] * 2));
    assert.deepEqual(await page.$$eval(".side-button", (b) => b.map((e) => e.textContent)), ["Side 1", "Side 2"]);
    const front = await page.$eval(".sheet-canvas", (c) => c.toDataURL());
    await page.click('.side-button:has-text("Side 2")');
    await page.waitForFunction((f) => document.querySelector(".sheet-canvas").toDataURL() !== f, front);
    assert.equal(await page.getAttribute('.side-button:has-text("Side 2")', "aria-pressed"), "true");

    // The paper menu in the side panel changes the zine's paper and says so.
    await page.selectOption("#panel-paper", "A5");
    await saidSoon(page, "The sheet is now A5.");
    assert.match(await page.textContent(".sheet-title"), /^Gate · Gatefold · A5$/);
  } finally {
    await context.close();
  }
});
