// The page's own menu bar (a browser on `quirefold serve`, with no native bar)
// and the versions behind File › Revert To: the same table as the host's bar,
// its items and accelerators reaching their actions, French after a change of
// language, a version taken after half an hour of editing on the page's
// clock, restored from the versions browser and listed in Revert To.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { pageShown, sharedApp, view, waitFor } from "./harness.mjs";
import { advance, run, saved, zidOf, zineWithWork } from "./store_steps.mjs";
import { readJson } from "./tx_texts.mjs";

const app = sharedApp();
const fr = readJson("engine/i18n/fr.json");

// Ids whose features are being built on other branches right now; the lead
// takes each out as its branch lands. Every other id the bar can send must
// reach a command.
const AWAITING = new Set([
  "print", // the Export window and printing
  "export", // the Export window
]);

const menuTitles = (page) => page.$$eval(".menubar-title", (els) => els.map((e) => e.textContent.trim()));
const openMenu = (page, title) => page.click(`.menubar-title:text-is("${title}")`);
const item = (page, id) => page.locator(`.menubar-list li[data-id="${id}"]`).first();

test("every id the menu bar can send has a command", async () => {
  const page = await app.newPage();
  const bar = await view(page, "menu.bar");
  const ids = await page.evaluate(() => window.__QZ_MENU__.ids());
  const sent = bar.menus.flatMap((m) => m.items.filter((i) => i.kind === "own").map((i) => i.id));
  sent.push(bar.browse.id);
  assert.ok(sent.length > 15, "the table was read");
  const missing = sent.filter((id) => !ids.includes(id) && !AWAITING.has(id));
  assert.deepEqual(missing, []);
  for (const id of AWAITING) assert.ok(sent.includes(id), `${id} is still one of the bar's ids`);
  for (const id of AWAITING) assert.ok(!ids.includes(id), `${id} has landed: take it out of the awaiting list`);
});

test("the page's own bar opens, its items and accelerators act, and it speaks French after a restart", async () => {
  const page = await app.newPage();
  assert.deepEqual(await menuTitles(page), ["Quirefold", "File", "Edit", "View", "Window"]);
  await openMenu(page, "File");
  assert.equal(await item(page, "open").locator(".menubar-accel").textContent(), "Ctrl+Shift+O");
  assert.equal(await item(page, "projects").locator(".menubar-accel").textContent(), "Ctrl+O");
  // Revert To is off on the start page.
  assert.equal(await page.getAttribute('.menubar-list li[data-id="revert"]', "aria-disabled"), "true");
  await item(page, "projects").click();
  await page.waitForSelector(".projects");
  assert.equal(await page.$(".menubar-list"), null, "a choice closes the menu");
  await page.keyboard.press("Escape");
  await page.waitForSelector(".projects", { state: "detached" });

  await openMenu(page, "Quirefold");
  await item(page, "settings").click();
  await page.waitForSelector(".settings");
  await page.keyboard.press("Escape");
  await page.waitForSelector(".settings", { state: "detached" });

  await page.keyboard.press("Control+O");
  await page.waitForSelector(".projects");
  await page.keyboard.press("Escape");
  await page.keyboard.press("Control+Comma");
  await page.waitForSelector(".settings");
  await page.keyboard.press("Escape");

  await page.evaluate(() => localStorage.setItem("qz", JSON.stringify({ ...JSON.parse(localStorage.getItem("qz") ?? "{}"), lang: "fr" })));
  await page.reload();
  await pageShown(page);
  assert.deepEqual(await menuTitles(page), ["Quirefold", fr.File, fr.Edit, fr.View, fr.Window]);
  await openMenu(page, fr.File);
  assert.equal((await item(page, "new").locator("span").first().textContent()).trim(), fr["New Zine…"]);
  assert.equal((await item(page, "versions").textContent()).trim(), fr["Browse All Versions…"]);
  assert.deepEqual(app.errors, []);
});

test("half an hour of editing takes a version, which the browser restores and Revert To lists", async () => {
  const page = await zineWithWork(app, "Harbour");
  await advance(page, 4000);
  await saved(page);
  const zid = await zidOf(page);
  assert.match(zid, /^z/);
  const versions = () => {
    const dir = path.join(app.store, zid, "v");
    return fs.existsSync(dir) ? fs.readdirSync(dir).map((f) => JSON.parse(fs.readFileSync(path.join(dir, f), "utf8"))) : [];
  };
  await run(page, { a: "zine.rename", name: "Harbour at dusk" });
  await advance(page, 4000);
  await saved(page);
  assert.deepEqual(versions(), [], "no version before half an hour");

  await page.evaluate(() => window.__QZ_CLOCK__.advance(30 * 60 * 1000));
  await run(page, { a: "zine.rename", name: "Harbour at night" });
  await advance(page, 4000);
  await saved(page);
  await waitFor(versions, (v) => v.length === 1);
  const [auto] = versions();
  assert.equal(auto.why, "auto");
  assert.equal(auto.n, "Harbour at night");
  assert.equal(auto.np, 2);
  assert.match(auto.pics[0], /^data:image\/jpeg;base64,/);
  assert.deepEqual(auto.man.bank.map((p) => p.f).sort(), fs.readdirSync(path.join(app.store, zid, "p")).sort());

  // Revert To lists it once the page has refreshed it.
  await run(page, { a: "zine.rename", name: "Something else" });
  await advance(page, 2000);
  await openMenu(page, "File");
  await page.hover('.menubar-list li[data-id="revert"]');
  await page.waitForSelector('.menubar-list li[data-id="rv:0"]');
  assert.match(await item(page, "rv:0").textContent(), /^Today, \d\d:\d\d$/);

  await item(page, "versions").click();
  await page.waitForSelector(".versions");
  assert.equal((await page.textContent(".versions-list h2")).trim(), "Versions of “Something else”");
  assert.equal(await page.isDisabled(".versions-restore"), false, "the newest version is picked first");
  await page.click(".versions-restore");
  await waitFor(() => view(page, "editor"), (e) => e.name === "Harbour at night");
  await advance(page, 2000);
  await saved(page);
  // The state before the restore is a version of its own.
  await waitFor(versions, (v) => v.some((x) => x.why === "restore" && x.n === "Something else"));
  assert.equal(JSON.parse(fs.readFileSync(path.join(app.store, zid, "zine.json"), "utf8")).name, "Harbour at night");
  assert.deepEqual(app.errors, []);
});

test("opening a zine takes one version however often it opens unchanged, and the browser steps through its sheets", async () => {
  const page = await zineWithWork(app, "Two sheets");
  await run(page, { a: "sheet.add" });
  await advance(page, 4000);
  await saved(page);
  const zid = await zidOf(page);
  const dir = path.join(app.store, zid, "v");
  const versions = () => (fs.existsSync(dir) ? fs.readdirSync(dir) : []).map((f) => JSON.parse(fs.readFileSync(path.join(dir, f), "utf8")));
  assert.deepEqual(versions(), []);

  for (let i = 0; i < 2; i++) {
    await page.reload();
    await pageShown(page);
    await page.waitForSelector(".sheet-canvas");
    await waitFor(versions, (v) => v.length === 1);
  }
  assert.equal(versions()[0].why, "open");
  assert.equal(versions()[0].pics.length, 2, "one picture for each single-sided sheet");

  await page.evaluate(() => window.__QZ_MENU__.pick("versions"));
  await page.waitForSelector(".versions");
  await page.click('.versions-entry[data-t="now"]');
  assert.equal(await page.isDisabled(".versions-restore"), true, "Now cannot be restored");
  assert.match(await page.textContent(".versions-caption span"), /^Now · sheet 1 of 2$/);
  await page.click('.versions-caption button[title="Next"]');
  assert.match(await page.textContent(".versions-caption span"), /^Now · sheet 2 of 2$/);
  await page.click(".versions-entry:not(.chosen)");
  assert.equal((await page.textContent(".versions-entry.chosen")).includes("when you opened it"), true);
  assert.deepEqual(app.errors, []);
});
