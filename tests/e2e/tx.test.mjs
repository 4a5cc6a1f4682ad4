// The page's translation layer and the French table, without a browser: the
// same cases the engine runs, the language choice, the table's own rules,
// and every text the page asks for.
import assert from "node:assert/strict";
import { before, test } from "node:test";
import { loadTx, markupTexts, pageTexts, readJson } from "./tx_texts.mjs";

let tx;
before(async () => {
  tx = await loadTx();
});

const cases = readJson("tests/fixtures/tx_cases.json");
const french = readJson("engine/i18n/fr.json");

// A tagged-template call as the language runs it: the parts are the strings array.
function tagged(Tx, parts, args) {
  const strings = Object.assign([...parts], { raw: [...parts] });
  return Tx(strings, ...args);
}

test("Tx gives what the engine's tx gives, case for case", () => {
  for (const run of cases.runs) {
    tx.useTranslations(run.lang, run.table ? cases.table : null);
    for (const c of run.cases) {
      const out = c.parts ? tagged(tx.Tx, c.parts, c.args ?? []) : tx.Tx(c.text, ...(c.args ?? []));
      assert.equal(out, c.out, `${run.lang}: ${JSON.stringify(c)}`);
    }
    assert.deepEqual([...tx.Tx.miss].sort(), [...run.missing].sort(), run.lang);
  }
  tx.useTranslations("en", null);
});

test("the language: stored setting, else the system's preferred languages, else English", () => {
  for (const c of cases.languages) {
    assert.equal(tx.chooseLanguage(c.stored, c.preferred), c.lang, JSON.stringify(c));
  }
  assert.deepEqual(tx.LANGS, { en: "English", fr: "Français" });
});

const codePointOrder = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b));
const placeholders = (s) => [...new Set(s.match(/\{\d+\}/g) ?? [])].sort();

test("the French table keeps its own rules", () => {
  const keys = Object.keys(french);
  assert.ok(keys.length > 300, `${keys.length} entries`);
  assert.deepEqual(keys, [...keys].sort(codePointOrder), "keys are sorted");
  const faults = [];
  for (const [en, fr] of Object.entries(french)) {
    const say = (why) => faults.push(`${JSON.stringify(en)} → ${JSON.stringify(fr)}: ${why}`);
    if (en !== en.replace(/^[ \t\n\r\f\v]+|[ \t\n\r\f\v]+$/g, "") || en === "") say("the key is not trimmed");
    if (typeof fr !== "string" || fr.trim() === "") {
      say("no translation");
      continue;
    }
    if (placeholders(en).join() !== placeholders(fr).join()) say("placeholders differ");
    // French spacing: a blank before ; ? ! : and inside guillemets.
    if (/[^\s\d][;?!:]/.test(fr.replace(/https?:\/\//g, ""))) say("no blank before ; ? ! or :");
    if (/«\S|\S»/.test(fr)) say("guillemets without blanks");
    if (/[A-Za-zÀ-ÿ]'[A-Za-zÀ-ÿ]/.test(fr)) say("a typewriter apostrophe (French takes ’)");
    // A whole quotation in the key becomes guillemets; an opening quote left
    // for the code to close stays as it is.
    if (/“[^”]*”/.test(en) && !/« [^»]* »/.test(fr)) say("the quotation is not in guillemets");
    if (en.endsWith("“") && !fr.endsWith("“")) say("the opening quotation mark is lost");
  }
  assert.deepEqual(faults, []);
});

test("the French table has every text the page asks for", () => {
  const missing = new Map();
  for (const { text, where } of [...markupTexts(), ...pageTexts()]) {
    const core = text.replace(/^[ \t\n\r\f\v]+|[ \t\n\r\f\v]+$/g, "");
    if (!tx.txHasWords(core) || Object.hasOwn(french, core) || missing.has(core)) continue;
    missing.set(core, where);
  }
  const list = [...missing].map(([core, where]) => `${JSON.stringify(core)}   (${where})`);
  assert.ok(list.length === 0, `engine/i18n/fr.json lacks:\n  ${list.join("\n  ")}`);
});
