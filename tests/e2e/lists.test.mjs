// The user's fold list: switched and reordered in Settings, kept across a reload.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openChooser, pageShown, sharedApp } from "./harness.mjs";

const app = sharedApp();

const folds = (page) => page.$$eval(".folds .fold", (els) => els.map((e) => e.dataset.fold));

test("a fold switched off stays off after a reload and leaves the chooser", async () => {
  const page = await app.newPage();
  await page.click(".topbar-button");
  await page.click('.sections .section:has-text("Zine types")');
  assert.equal((await page.textContent(".caption")).trim(), "11 of 11 shown on the Start screen");

  const mapSwitch = '.row-item[data-id="map"] input[role="switch"]';
  await page.click(`.row-item[data-id="map"] .switch`);
  assert.equal(await page.isChecked(mapSwitch), false);
  assert.equal((await page.textContent(".caption")).trim(), "10 of 11 shown on the Start screen");

  // Drag the spine fold onto the first row: it moves to the top.
  await page.locator('.row-item[data-id="spine"] .handle').dragTo(page.locator('.row-item[data-id="mini8"]'));
  await page.waitForFunction(() => document.querySelector(".row-item")?.dataset.id === "spine");
  await page.keyboard.press("Escape");
  await page.waitForSelector(".modal", { state: "detached" });

  await page.reload();
  await pageShown(page);
  await openChooser(page);
  const shown = await folds(page);
  assert.equal(shown.length, 10);
  assert.ok(!shown.includes("map"));
  assert.equal(shown[0], "spine");
  assert.equal(await page.getAttribute(".folds .fold:first-child", "aria-pressed"), "true",
    "the chooser falls back to the first switched-on fold");

  await page.keyboard.press("Escape");
  await page.click(".topbar-button");
  await page.click('.sections .section:has-text("Zine types")');
  assert.equal(await page.isChecked(mapSwitch), false);
});

test("the font list shows each name in its own face and the licences open", async () => {
  const page = await app.newPage();
  await page.click(".topbar-button");
  await page.click('.sections .section:has-text("Fonts")');
  assert.equal((await page.textContent(".caption")).trim(), "36 of 36 shown in font menus");
  const face = await page.$eval('.row-item[data-id="Bodoni Moda"] .row-name', (e) => getComputedStyle(e).fontFamily);
  assert.match(face, /Bodoni Moda/);
  // Both work from the keyboard: Space on a switch, Alt+arrow on a handle.
  await page.focus('.row-item[data-id="Syne"] input[role="switch"]');
  await page.keyboard.press("Space");
  assert.equal((await page.textContent(".caption")).trim(), "35 of 36 shown in font menus");
  await page.focus('.row-item[data-id="Fraunces"] .handle');
  await page.keyboard.press("Alt+ArrowDown");
  await page.waitForFunction(() => document.querySelectorAll(".row-item")[1]?.dataset.id === "Fraunces");
  await page.waitForFunction(() => document.activeElement?.closest(".row-item")?.dataset.id === "Fraunces");

  await page.click("text=Font licences…");
  await page.waitForSelector(".licence-text");
  const text = await page.textContent(".licence-text");
  assert.match(text, /SIL OPEN FONT LICENSE/);
  assert.match(text, /Fredericka the Great/);
});
