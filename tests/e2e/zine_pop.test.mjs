// Zine Pop: its scoring rules on their own (bundled for node), then the
// game on the start page: the six floating zines popped, a round played and
// scored on the page's held clock, the best score kept.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import * as esbuild from "esbuild";
import { root, sharedApp } from "./harness.mjs";

async function rules() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-pop-"));
  const out = path.join(dir, "pop_round.mjs");
  await esbuild.build({ entryPoints: [path.join(root, "web/src/game/pop_round.ts")], outfile: out, bundle: true, format: "esm", platform: "node", logLevel: "warning" });
  try {
    return await import(pathToFileURL(out).href);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test("quick pops build a combo to five, a jam costs three but never below nothing, gold lengthens the round", async () => {
  const { startRound, hitFloater, timeLeft, stepRound } = await rules();
  const floater = (kind) => ({ id: 0, kind, symbol: "1", colour: "#fff", x: 0, y: 0, v: 0, phase: 0, base: 0, popped: false });
  const cases = [
    // [what is popped, ms after the round's start], the points each scores
    { pops: [["zine", 0], ["zine", 100], ["zine", 200], ["zine", 300], ["zine", 400], ["zine", 500]], points: [1, 2, 3, 4, 5, 5], score: 20 },
    { pops: [["zine", 0], ["zine", 899], ["zine", 1799]], points: [1, 2, 1], score: 4 },
    { pops: [["zine", 0], ["zine", 100], ["jam", 200]], points: [1, 2, -3], score: 0 },
    { pops: [["zine", 0], ["jam", 100], ["zine", 200]], points: [1, -3, 1], score: 1 },
    { pops: [["zine", 0], ["gold", 100]], points: [1, 10], score: 11 },
  ];
  for (const c of cases) {
    const r = startRound(1000);
    const got = c.pops.map(([kind, at]) => hitFloater(r, floater(kind), 1000 + at).points);
    assert.deepEqual(got, c.points, JSON.stringify(c.pops));
    assert.equal(r.score, c.score, JSON.stringify(c.pops));
  }
  const r = startRound(0);
  const f = floater("zine");
  assert.equal(hitFloater(r, f, 0).points, 1);
  assert.equal(hitFloater(r, f, 10), null, "a floater pops once");
  hitFloater(r, floater("gold"), 0);
  hitFloater(r, floater("gold"), 0);
  assert.equal(timeLeft(r, 30000), 4000, "each gold adds two seconds");
  assert.equal(stepRound(r, 33999, 0.016, 800, 600, () => 0.5), false);
  assert.equal(stepRound(r, 34000, 0.016, 800, 600, () => 0.5), true);
});

const app = sharedApp();

async function center(page, selector) {
  const box = await page.locator(selector).first().boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

test("popping the six opens Zine Pop; a round is scored, ends on time, keeps its best and gives the six back", async () => {
  const page = await app.newPage();
  await page.evaluate(() => {
    window.__QZ_CLOCK__.hold();
    window.__QZ_RANDOM__.seed(7);
  });
  const advance = (ms) => page.evaluate((n) => window.__QZ_CLOCK__.advance(n), ms);

  // A press on a control is the control's, not a pop.
  await page.click("text=Start a Zine!");
  await page.keyboard.press("Escape");
  assert.equal(await page.locator(".floating-zine").count(), 6);

  for (let i = 0; i < 6; i++) {
    const [x, y] = await center(page, `.floating-zine.z${i}`);
    await page.mouse.click(x, y);
  }
  assert.ok((await page.locator(".pop-word").allTextContents()).includes("Pop!"));
  await advance(400);
  assert.equal(await page.locator(".floating-zine").count(), 0);
  assert.equal(await page.locator(".zine-pop").count(), 0, "the game waits a moment");
  await advance(250);
  await page.waitForSelector(".pop-card h2:text-is('Zine Pop')");
  assert.equal(await page.locator(".pop-best").count(), 0, "no best score yet");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Play");

  await page.keyboard.press("Enter");
  await page.waitForSelector(".pop-bar");
  await advance(5000);
  const zines = await page.locator(".pop-floater[data-kind=zine]:not(.popped)").evaluateAll((els) =>
    els
      .map((el) => el.getBoundingClientRect())
      .filter((r) => r.top > 60 && r.bottom < innerHeight)
      .map((r) => [r.left + r.width / 2, r.top + r.height / 2]),
  );
  assert.ok(zines.length >= 3, `zines to pop: ${zines.length}`);
  // The clock stands still between presses: each one comes within the combo's time.
  for (const [x, y] of zines.slice(0, 3)) await page.mouse.click(x, y);
  assert.equal(await page.textContent(".pop-score"), "6");
  assert.equal(await page.textContent(".pop-combo"), "combo ×3");
  await advance(1000);
  assert.equal(await page.textContent(".pop-combo"), "", "the combo lapses");

  await advance(25000);
  await page.waitForSelector(".pop-card h2:text-is('Time!')");
  assert.equal(await page.textContent(".pop-final"), "6");
  assert.equal(await page.locator(".pop-best").count(), 0, "a first best says nothing more");
  assert.equal(await page.evaluate(() => localStorage.getItem("qzPop")), "6");

  await page.keyboard.press("Escape");
  await advance(300);
  assert.equal(await page.locator(".zine-pop").count(), 0);
  await page.waitForFunction(() => document.querySelectorAll(".floating-zine").length === 6);

  // Next time the introduction shows the best score.
  for (let i = 0; i < 6; i++) {
    const [x, y] = await center(page, `.floating-zine.z${i}`);
    await page.mouse.click(x, y);
  }
  await advance(700);
  assert.equal(await page.textContent(".pop-best"), "Best: 6");
  await page.click(".pop-card button:text-is('‹ Back')");
  await advance(300);
  await page.waitForFunction(() => document.querySelectorAll(".floating-zine").length === 6);
  assert.deepEqual(app.errors, []);
});
