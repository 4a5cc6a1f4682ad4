// TxDom on a real DOM: the static markup of the start-up page, translated once.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { chromium } from "playwright-core";
import { txScript } from "./tx_texts.mjs";

const MARKUP = `
<p id="lead">  Opening Quirefold…\n</p>
<p id="none">Not there</p>
<p id="sym">7 × 9 · 42 %</p>
<script id="js">var s = "Settings";</script>
<style>/* Settings */</style>
<input id="name" placeholder="Untitled zine" title=" Settings">
<span id="n" title="42">Saved <b>Settings</b></span>`;

const TABLE = {
  "Opening Quirefold…": "Ouverture de Quirefold…",
  Settings: "Réglages",
  Saved: "Enregistré :",
  "Untitled zine": "Zine sans titre",
};

let browser, page;
before(async () => {
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
  page = await browser.newPage();
});
after(async () => {
  await browser?.close();
});

async function translated(lang, table) {
  await page.setContent(`<!doctype html><body>${MARKUP}</body>`);
  await page.addScriptTag({ content: await txScript() });
  return page.evaluate(
    ([lang, table]) => {
      qfTx.useTranslations(lang, table);
      qfTx.TxDom(document.body);
      const $ = (id) => document.getElementById(id);
      return {
        lead: $("lead").textContent,
        none: $("none").textContent,
        sym: $("sym").textContent,
        script: $("js").textContent,
        style: document.querySelector("style").textContent,
        placeholder: $("name").placeholder,
        title: $("name").title,
        n: [$("n").title, $("n").innerHTML],
        miss: [...qfTx.Tx.miss],
      };
    },
    [lang, table],
  );
}

test("text nodes and the title and placeholder attributes, surrounding blanks kept", async () => {
  assert.deepEqual(await translated("fr", TABLE), {
    lead: "  Ouverture de Quirefold…\n",
    none: "Not there",
    sym: "7 × 9 · 42 %",
    script: 'var s = "Settings";',
    style: "/* Settings */",
    placeholder: "Zine sans titre",
    title: " Réglages",
    n: ["42", "Enregistré : <b>Réglages</b>"],
    miss: ["Not there"],
  });
});

test("English leaves the markup as it is", async () => {
  const r = await translated("en", null);
  assert.equal(r.lead, "  Opening Quirefold…\n");
  assert.equal(r.placeholder, "Untitled zine");
  assert.deepEqual(r.miss, []);
});
