// Fill zine with photos: the window's plan and preview, the fill in reading
// order by date (undated photos keep the Pictures order), and one undo step.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openDrawnZine, pastPauses, saidSoon, sharedApp, sideFrames, view, waitFor } from "./harness.mjs";

const app = sharedApp();

test("Fill by date places the photos cover first, and one undo takes the whole fill back", async () => {
  const { page } = await openDrawnZine(app);
  const before = await sideFrames(page);
  const steps = (await view(page, "undo")).undo;
  await page.click(".pictures-fill");
  await page.locator(".fill-window").waitFor();
  assert.equal(await page.textContent(".fill-window h2"), "Fill zine with photos");
  // Every photo is used already: all of Pictures into all frames.
  assert.equal(await page.textContent(".fill-window .fill-choice .chosen >> nth=0"), "All in Pictures (4)");
  await page.click('.fill-window .fill-choice button:has-text("Date taken")');
  await waitFor(
    () => page.textContent(".fill-summary").catch(() => ""),
    (t) => t === "All 4 photos fit.",
  );
  assert.match(await page.textContent(".fill-note"), /4 without a date go last\.$/);
  // The preview shows each slot's label, the photo going there and, greyed, the one there now.
  assert.equal(await page.locator(".fill-slot").count(), 10);
  assert.ok((await page.locator(".fill-slot img.greyed").count()) > 0);
  await page.click(".fill-go");
  await saidSoon(page, "Placed 4 photos.");
  await pastPauses(page);
  const frames = await sideFrames(page);
  // Reading order on this fold: page 1 is panel 7, then panels 3, 2 and the first part of 1.
  assert.equal(frames[7].id, "isunset");
  assert.equal(frames[3].id, "itree");
  assert.equal(frames[2].id, "idots");
  assert.equal(frames[1].sp.a[0].id, "iwebp");
  assert.equal((await view(page, "undo")).undo, steps + 1);
  await page.keyboard.press("Control+z");
  const undone = await waitFor(
    () => sideFrames(page),
    (f) => JSON.stringify(f) === JSON.stringify(before),
  );
  assert.deepEqual(undone, before);
  await page.close();
});
