// The fold guide in the real page: WebGL in headless Chromium, the page's
// clock held and moved on by hand, so every step plays the same on any machine.
import assert from "node:assert/strict";
import { test } from "node:test";
import { advance, holdClock, newZinePage, openChooser, sharedApp } from "./harness.mjs";

const app = sharedApp();
const STEP_MS = 2300;

const caption = (page, root) => page.textContent(`${root} .fold-guide-caption`);
const stepShown = (page, root) => page.getAttribute(`${root} .fold-guide-caption`, "data-step");
const picture = (page, root) => page.locator(`${root} .fold-guide-canvas`).screenshot();

// Plays the whole guide from its start, one picture in the middle of each
// step's motion; every step moves the paper, so each picture differs from the
// one before. Answers the captions.
async function playEveryStep(page, root) {
  const steps = Number((await caption(page, root)).match(/^1\/(\d+)/)[1]);
  await advance(page, 500); // it starts by itself
  const captions = [];
  let before = null;
  for (let k = 0; k < steps; k++) {
    await advance(page, k === 0 ? 0.39 * STEP_MS : STEP_MS);
    assert.equal(await stepShown(page, root), String(k));
    captions.push(await caption(page, root));
    const now = await picture(page, root);
    if (k > 1) assert.notDeepEqual(now, before, `step ${k + 1} moves the paper`);
    before = now;
  }
  await advance(page, STEP_MS);
  assert.equal(await page.textContent(`${root} .fold-guide-play`), "↺ Replay");
  return captions;
}

// Moves through the flip-through with ›, each position a new picture.
async function flipThrough(page, root) {
  const labels = [];
  let before = await picture(page, root);
  for (;;) {
    const was = await stepShown(page, root);
    await page.click(`${root} .fold-guide-next`);
    await advance(page, 1000);
    if ((await stepShown(page, root)) === was) break;
    labels.push(await caption(page, root));
    const now = await picture(page, root);
    assert.notDeepEqual(now, before, labels.at(-1));
    before = now;
  }
  return labels;
}

const noGlErrors = async (page, root) => assert.equal(await page.getAttribute(`${root} .fold-guide-canvas`, "data-gl-errors"), "0");

test("the sheet's fold guide folds, cuts and reads the eight-page mini leaf by leaf", async () => {
  const page = await newZinePage(app);
  await holdClock(page);
  await page.click(".sheet-fold-guide");
  const root = ".fold-guide-window";
  await page.waitForSelector(`${root} .fold-guide-canvas`);
  assert.equal(await page.textContent(`${root} h2`), "Eight-page mini: Standard");
  const captions = await playEveryStep(page, root);
  assert.equal(captions.length, 11);
  assert.match(captions[5], /^6\/11 Cut along the middle crease/);
  assert.equal(captions[10], "11/11 Done! Front: 1 · Back: 8. Here it is turning over. Turn the pages with ›, the arrow keys or by dragging.");
  assert.deepEqual(await flipThrough(page, root), [
    "Reading Cover: 1",
    "Reading Open at 2 and 3",
    "Reading Open at 4 and 5",
    "Reading Open at 6 and 7",
    "Reading Back: 8",
  ]);
  // ‹ goes back through the leaves and then into the steps.
  for (let i = 0; i < 5; i++) await page.click(`${root} .fold-guide-prev`);
  await advance(page, 4000);
  assert.equal(await stepShown(page, root), "10");
  await noGlErrors(page, root);
  // View › Fold Guide opens it again, from the start.
  await page.click(`${root} .fold-guide-close`);
  await page.evaluate(() => window.dispatchEvent(new CustomEvent("qz-menu", { detail: "guide" })));
  await page.waitForSelector(`${root} .fold-guide-canvas`);
  assert.match(await caption(page, root), /^1\/11 Start with the printed sheet/);
  assert.deepEqual(app.errors, []);
});

test("the chooser's guide opens the gatefold out again, door by door", async () => {
  const page = await app.newPage();
  await holdClock(page);
  await openChooser(page);
  await page.click('.folds .fold[data-fold="gatefold"]');
  const root = ".fold-detail";
  await page.waitForFunction(() => document.querySelector(".fold-detail .fold-guide-caption")?.textContent.startsWith("1/4"));
  const captions = await playEveryStep(page, root);
  assert.match(captions[1], /^2\/4 Fold the left door in, onto the inside\./);
  assert.deepEqual(await flipThrough(page, root), ["Reading Folded", "Reading 1 of 2 folds opened", "Reading Opened out flat"]);
  await noGlErrors(page, root);
  assert.deepEqual(app.errors, []);
});
