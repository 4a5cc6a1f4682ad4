// The engine built to WebAssembly, as the page loads it, against request
// text no page would send: every entry answers an error and goes on working,
// where the smaller WebAssembly stack or a bad byte would otherwise abort it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { sharedApp } from "./harness.mjs";

const app = sharedApp();

test("hostile request text gets a clean error from every entry of the engine in the page", async () => {
  const page = await app.newPage();
  const answers = await page.evaluate(async () => {
    const { default: load } = await import("./engine/quirefold-engine.mjs");
    const engine = new (await load()).Engine();
    const deep = "[".repeat(200000) + "]".repeat(200000);
    const open = (manifest) => JSON.stringify({ a: "zine.open", manifest, now: 1, rnd: "abcdefgh" });
    const sheet = { f: "mini8", vi: 0, p: "A4", o: "l" };
    const texts = [
      "\u00e9",
      "\u00a0{}",
      '{"a":"undo","x":1e999}',
      `{"a":"undo","x":${deep}}`,
    ];
    const out = [];
    for (const t of texts)
      out.push([engine.dispatch(t), engine.view("tabs", t), engine.pointer(t), engine.drawList(t, null)]);
    // A manifest's unknown key nested far too deep, as zine.json text.
    out.push([engine.dispatch(open(`{"docs":[${JSON.stringify(sheet)}],"x":${deep}}`))]);
    out.push([engine.dispatch(open(JSON.stringify({ docs: [sheet] })))]);
    out.push([engine.view("tabs", "{}")]);
    return out;
  });
  const errors = answers.slice(0, 4).flat().map((a) => JSON.parse(a).error);
  for (const e of errors) assert.equal(typeof e, "string");
  assert.deepEqual(errors.slice(8), [
    "the file holds a number too large to read",
    "the file holds a number too large to read",
    "the file holds a number too large to read",
    "the file holds a number too large to read",
    "the file is too deeply nested",
    "the file is too deeply nested",
    "the file is too deeply nested",
    "the file is too deeply nested",
  ]);
  assert.equal(JSON.parse(answers[4][0]).error, "the file is too deeply nested");
  // Still working: the next good zine opens, and only it.
  assert.equal(JSON.parse(answers[5][0]).ok, true);
  assert.equal(JSON.parse(answers[6][0]).zines.length, 1);
});
