// One image across covers on a real engine in the page: the window opens from
// the Page section, Apply adds the missing cover sheets and fills every
// Front cover, and Clear asks before it empties them.
import assert from "node:assert/strict";
import { test } from "node:test";
import { advance, holdClock, saidSoon, sharedApp, view, waitFor } from "./harness.mjs";

const app = sharedApp();
const FRONT = 13; // the spine fold's Front panel

const covers = async (page) => (await view(page, "manifest", { now: 0 })).docs.map((d) => d.sides[0].frames[FRONT]);

async function spineZineWithPhoto() {
  const page = await app.newPage();
  await page.evaluate(async () => {
    const hooks = window.__QZ_SHEETS__;
    await hooks.run({ a: "zine.start", fold: "spine", vi: 0, paper: "A4", o: "p", name: "Run" });
    await hooks.run({ a: "page.land", start: false });
    const picture = new OffscreenCanvas(600, 450);
    const g = picture.getContext("2d");
    const grad = g.createLinearGradient(0, 0, 600, 450);
    grad.addColorStop(0, "#c0392b");
    grad.addColorStop(1, "#2980b9");
    g.fillStyle = grad;
    g.fillRect(0, 0, 600, 450);
    const record = { name: "big.jpg", type: "image/jpeg", size: 1000, w: 600, h: 450 };
    const { ids } = await hooks.run({ a: "pictures.add", records: [record] });
    hooks.setPhotoImage(ids[0], "f", await createImageBitmap(picture));
  });
  await page.waitForSelector('.sheet[data-sheet="0"] canvas');
  return page;
}

async function openWindow(page) {
  await page.click('.page-section button:has-text("Split one image across covers…")');
  await page.locator(".covers-window canvas.covers-preview").waitFor();
}

test("splitting an image across 2 × 2 covers adds three cover sheets; Clear asks, then empties them", async () => {
  const page = await spineZineWithPhoto();
  await openWindow(page);
  assert.equal(await page.textContent(".covers-window h2"), "Split one image across covers");
  for (const id of ["#covers-columns", "#covers-rows"]) {
    await page.fill(id, "2");
    await page.press(id, "Tab");
  }
  const info = page.locator(".covers-info");
  await waitFor(
    () => info.textContent(),
    (t) => t.startsWith("4 covers needed. This zine has 1 sheet with a Front cover; Apply adds 3 new sheets."),
  );
  assert.match(await info.textContent(), /Whole image: 105 × 149 mm\. Your photo prints at about \d+ dpi \(low, may look soft\)/);
  assert.equal(await page.textContent(".covers-status"), "Not applied yet: click Apply.");

  await page.click(".covers-apply");
  await saidSoon(page, "Split across 4 covers.");
  await page.locator(".covers-window").waitFor({ state: "detached" });
  const names = (await view(page, "editor")).sheets.map((s) => s.name);
  assert.deepEqual(names.slice(1), ["Cover 2", "Cover 3", "Cover 4"]);
  const applied = await covers(page);
  assert.deepEqual(
    applied.map((f) => f.mo),
    [0, 1, 2, 3].map((k) => ({ C: 2, R: 2, k })),
  );
  // The slices of one centred image mirror each other about the grid's middle.
  assert.ok(applied[0].x > 0 && applied[1].x < 0 && applied[0].y > 0 && applied[2].y < 0);

  await openWindow(page);
  await page.click(".covers-clear");
  const question = page.locator('[role="alertdialog"]');
  await question.waitFor();
  assert.match(await question.textContent(), /Remove the split image from 4 covers\?/);
  await question.locator("button:has-text('Remove')").click();
  const cleared = await waitFor(
    () => covers(page),
    (fs) => fs.every((f) => f.id === 0),
  );
  assert.ok(cleared.every((f) => f.id === 0 && f.mo === undefined));
  await page.close();
});

test("a fold without a Front cover says so and opens nothing", async () => {
  const page = await app.newPage();
  await page.evaluate(async () => {
    const hooks = window.__QZ_SHEETS__;
    await hooks.run({ a: "zine.start", fold: "mini8", vi: 0, paper: "A4", o: "l", name: "Mini" });
    await hooks.run({ a: "page.land", start: false });
  });
  await page.click('.page-section button:has-text("Split one image across covers…")');
  await saidSoon(page, "This fold has no Front cover panel.");
  assert.equal(await page.locator(".covers-window").count(), 0);
  await page.close();
});

test("a small drag snaps back to the centre unless Shift is held, and the wheel zooms", async () => {
  const page = await spineZineWithPhoto();
  // Slow moves on the page's own clock: no glide after the release.
  await holdClock(page);
  const dragAndApply = async (shift) => {
    await openWindow(page);
    const box = await page.locator(".covers-preview").boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    if (shift) await page.keyboard.down("Shift");
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (const step of [1, 2]) {
      await advance(page, 100);
      await page.mouse.move(x + 1.5 * step, y + step);
    }
    await advance(page, 100);
    await page.mouse.up();
    if (shift) await page.keyboard.up("Shift");
    await page.click(".covers-apply");
    await page.locator(".covers-window").waitFor({ state: "detached" });
    return (await covers(page))[0];
  };
  const snapped = await dragAndApply(false);
  const centred = await dragAndApply(false);
  assert.deepEqual([snapped.x, snapped.y], [centred.x, centred.y]);
  const moved = await dragAndApply(true);
  assert.ok(moved.x > centred.x && moved.y > centred.y, "a Shift drag moves the image down and right");

  await openWindow(page);
  const box = await page.locator(".covers-preview").boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, -100);
  // × e^0.2 from where Apply left it.
  await waitFor(
    () => page.inputValue('.covers-window input.number[aria-label="Zoom"]'),
    (v) => v === "122",
  );
  assert.equal(await page.inputValue('.covers-window input.number[aria-label="Zoom"]'), "122");
  await page.close();
});
