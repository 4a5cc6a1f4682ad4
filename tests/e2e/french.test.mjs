// French through the real page, engine and host: chosen in Settings, used
// after the page restarts, with nothing left untranslated on the way.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openChooser, pageShown, sharedApp } from "./harness.mjs";
import { readJson } from "./tx_texts.mjs";

const fr = readJson("engine/i18n/fr.json");
const FOLD_NAMES = [
  "Eight-page mini", "Accordion fold", "Concertina fold", "Gatefold", "French fold", "Parallel fold",
  "Roll fold", "Double gate fold", "Map fold", "Blizzard book", "Zine with a spine",
];

const app = sharedApp();

const text = (page, sel) => page.$eval(sel, (e) => e.textContent.trim());
const texts = (page, sel) => page.$$eval(sel, (els) => els.map((e) => e.textContent.trim()));
const htmlLang = (page) => page.evaluate(() => document.documentElement.lang);
const missed = (page) => page.evaluate(() => [...(window.__QZ_TX_MISS__ ?? ["(not exposed)"])]);

async function visitSettings(page) {
  // A window shown over the page (the chooser) closes on a press beside it.
  if (await page.$(".backdrop")) await page.click(".backdrop", { position: { x: 2, y: 2 } });
  await page.click(".settings-button");
  for (const b of await page.$$(".settings .sections .section")) {
    await b.click();
    await page.waitForSelector(".settings .section-body h3");
  }
}

test("French is chosen in Settings and used after a restart", async () => {
  const page = await app.newPage();
  assert.equal(await htmlLang(page), "en");
  await page.click(".settings-button");
  await page.selectOption("#set-lang", "fr");
  // The running interface stays as it is until the restart.
  await page.waitForSelector(".restart-now");
  assert.equal(await text(page, ".settings .modal-head h2"), "Settings");
  assert.equal(await htmlLang(page), "en");

  await page.reload();
  await pageShown(page);
  assert.equal(await htmlLang(page), "fr");
  assert.equal(await text(page, ".start-a-zine"), "Commencer un zine !");

  await openChooser(page);
  assert.equal(await text(page, ".chooser .lede"), "Choisissez un pliage, un format de papier et une orientation.");
  assert.deepEqual(await texts(page, ".folds .fold"), FOLD_NAMES.map((n) => fr[n]));
  assert.equal(await text(page, ".fold-name"), "Mini huit pages");
  assert.equal(await text(page, ".instructions"), fr[Object.keys(fr).find((k) => k.startsWith("1. Fold in half short edge"))]);
  assert.equal(await page.getAttribute("#chooser-name", "placeholder"), "Zine sans titre");

  // A double-sided fold on a portrait sheet flips on the long edge, in French too.
  await page.click('.folds .fold[data-fold="roll"]');
  await page.waitForFunction((n) => document.querySelector(".fold-name")?.textContent === n, fr["Roll fold"]);
  assert.deepEqual(await texts(page, ".variants .variant"), ["A : 4 volets", "B : 6 volets"]);
  assert.match(await text(page, ".instructions"), /^Imprimez en recto verso, reliure bord COURT\. Enroulez/);
  await page.click(`.segmented button:has-text("${fr.Portrait}")`);
  await page.waitForFunction(() => document.querySelector(".instructions")?.textContent.includes("bord LONG"));

  await visitSettings(page);
  assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem("qz")).lang), "fr");
  assert.deepEqual(await missed(page), []);
  assert.deepEqual(app.errors, []);
});

test("a French system gives French when the setting follows the system", async () => {
  const context = await app.browser.newContext({ locale: "fr-CA" });
  try {
    const page = await context.newPage();
    await page.goto(app.url);
    await pageShown(page);
    assert.equal(await htmlLang(page), "fr");
    assert.equal(await text(page, ".start-a-zine"), "Commencer un zine !");
    await openChooser(page);
    assert.deepEqual(await missed(page), []);
  } finally {
    await context.close();
  }
});

test("without its table the page stays in English", async () => {
  const page = await app.newPage(async (p) => {
    await p.addInitScript(() => localStorage.setItem("qz", JSON.stringify({ lang: "fr" })));
    await p.route("**/i18n/fr.json", (r) => r.fulfill({ status: 404, body: "" }));
  });
  assert.equal(await text(page, ".start-a-zine"), "Start a Zine!");
  await openChooser(page);
  assert.equal(await text(page, ".fold-name"), "Eight-page mini");
  assert.deepEqual(await missed(page), []);
});
