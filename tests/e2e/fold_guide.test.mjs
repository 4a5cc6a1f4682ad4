// The fold guide in the real page: WebGL in headless Chromium, the page's
// clock held and moved on by hand, so every step plays the same on any machine.
import assert from "node:assert/strict";
import { test } from "node:test";
import { advance, drawnZineDir, holdClock, newZinePage, openChooser, openWithPhotos, sharedApp, view, waitFor, zineWithPhotos } from "./harness.mjs";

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
  // The flat diagram of its one printed side, and how to fold it.
  await page.waitForSelector(`${root} .diagram-side[data-drawn]`);
  assert.equal(await page.locator(`${root} .diagram-side`).count(), 1);
  assert.match(await page.textContent(`${root} .instructions`), /^1\. Fold in half short edge to short edge/);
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

// Pixels of the guide's picture on screen in a magenta no page number,
// crease or background of the guide has.
async function magenta(page) {
  const png = await picture(page, ".fold-guide-window");
  return page.evaluate(async (b64) => {
    const shot = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const ctx = new OffscreenCanvas(shot.width, shot.height).getContext("2d");
    ctx.drawImage(shot, 0, 0);
    const d = ctx.getImageData(0, 0, shot.width, shot.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] - d[i + 1] > 80 && d[i + 2] - d[i + 1] > 70) n++;
    return n;
  }, png.toString("base64"));
}

test("the sheet's guide wears its printed pages, or big page numbers once switched", async () => {
  const page = await app.newPage();
  const { manifest, photos } = zineWithPhotos(drawnZineDir);
  photos.isunset = await page.evaluate(() => {
    const c = document.createElement("canvas");
    c.width = 160;
    c.height = 120;
    const ctx = c.getContext("2d");
    ctx.fillStyle = "rgb(200, 30, 170)";
    ctx.fillRect(0, 0, 160, 120);
    return c.toDataURL("image/png");
  });
  await openWithPhotos(page, manifest, photos);
  await holdClock(page);
  await page.click(".sheet-fold-guide");
  const root = ".fold-guide-window";
  await page.waitForSelector(`${root} .fold-guide-canvas`);
  assert.ok((await waitFor(() => magenta(page), (n) => n > 500)) > 500, "a panel shows the photo");
  await page.click(`${root} .segmented button >> text=Page numbers`);
  assert.equal(await waitFor(() => magenta(page), (n) => n === 0), 0);
  assert.equal((await view(page, "settings", { full: true })).gph, false);
  await noGlErrors(page, root);
  assert.deepEqual(app.errors, []);
});

test("with Fit to printer shrinking the sheet, the guide first shows the border to trim", async () => {
  const page = await newZinePage(app);
  await page.evaluate(async () => {
    await window.__QZ_SHEETS__.run({ a: "settings.set", k: "mgOn", v: true });
    await window.__QZ_SHEETS__.run({ a: "settings.set", k: "mg", v: [6, 6, 6, 6] });
  });
  await page.click(".sheet-fold-guide");
  const root = ".fold-guide-window";
  await page.waitForSelector(`${root} .fold-guide-trim`);
  assert.equal(await page.isVisible(`${root} .fold-guide-canvas`), false);
  assert.match(await page.textContent(`${root} .fold-guide-trim`), /Trim the white border along the outline before folding\./);
  await page.click(`${root} .fold-guide-start`);
  await page.waitForSelector(`${root} .fold-guide-canvas`);
  assert.deepEqual(app.errors, []);
});

test("dragging the folded mini away from its binding turns a leaf", async () => {
  const page = await newZinePage(app);
  await holdClock(page);
  await page.click(".sheet-fold-guide");
  const root = ".fold-guide-window";
  await page.waitForSelector(`${root} .fold-guide-canvas`);
  await page.$eval(`${root} .fold-guide-slider`, (el) => {
    el.value = "1";
    el.dispatchEvent(new Event("input", { bubbles: true }));
  });
  await advance(page, 100);
  const box = await page.locator(`${root} .fold-guide-canvas`).boundingBox();
  const y = box.y + box.height / 2;
  await page.mouse.move(box.x + box.width * 0.25, y);
  await page.mouse.down();
  // A third of the picture's width away from the binding on the left: most
  // of one leaf, so it settles on the next.
  await page.mouse.move(box.x + box.width * 0.4, y, { steps: 4 });
  await page.mouse.move(box.x + box.width * 0.55, y, { steps: 4 });
  await page.mouse.up();
  await advance(page, 2000);
  assert.equal(await caption(page, root), "Reading Open at 2 and 3");
  assert.deepEqual(app.errors, []);
});
