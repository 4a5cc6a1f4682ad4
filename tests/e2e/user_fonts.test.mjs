// The user's own type faces: added in Settings › Fonts, kept in the browser, loaded again.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, test } from "node:test";
import { pageShown, root, saidSoon, sharedApp } from "./harness.mjs";

const app = sharedApp();
const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-fonts-"));
after(() => fs.rmSync(dir, { recursive: true, force: true }));

async function openFonts(page) {
  await page.click(".topbar-button");
  await page.click('.sections .section:has-text("Fonts")');
}

const mine = '.row-item[data-id="Mine"]';

test("a font file added is listed, switched on, and there again after a reload", async () => {
  const good = path.join(dir, "Mine.woff2");
  fs.copyFileSync(path.join(root, "build/web/fonts/syne.woff2"), good);
  const bad = path.join(dir, "Broken.ttf");
  fs.writeFileSync(bad, "not a font at all");

  const page = await app.newPage();
  await openFonts(page);
  await page.setInputFiles("input.font-files", [good, bad]);
  await page.waitForSelector(mine);
  assert.equal((await page.textContent(`${mine} .row-name`)).trim(), "Mine (yours)");
  assert.equal(await page.isChecked(`${mine} input[role="switch"]`), true);
  assert.equal((await page.textContent(".caption")).trim(), "37 of 37 shown in font menus");
  await saidSoon(page, /^Could not load Broken: /);

  await page.reload();
  await pageShown(page);
  assert.equal(await page.evaluate(() => document.fonts.check('16px "Mine"')), true);
  await openFonts(page);
  await page.waitForSelector(mine);
  assert.equal(await page.isChecked(`${mine} input[role="switch"]`), true);
  assert.equal(await page.$(`.row-item[data-id="Broken"]`), null);
});
