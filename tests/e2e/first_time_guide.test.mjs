// The first-time guide: a new user's flag walks from the start page through
// the chooser to the first photos, a step done early is skipped, Skip tour
// ends it, Show again starts it over, and a first launch with zines already
// in the store never shows it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { advance, bank, dropPhotos, holdClock, sharedApp, waitFor } from "./harness.mjs";
import { advance as storeAdvance, saved } from "./store_steps.mjs";

const app = sharedApp();

const tour = (page) => page.evaluate(() => JSON.parse(localStorage.getItem("qz")).tour);
const flagStep = (page) => page.evaluate(() => document.querySelector(".tour-flag")?.dataset.step ?? null);

/** The flag's step once the guide has looked again; checks that its ring is round the target. */
async function flagOn(page, step, target) {
  await advance(page, 250);
  assert.equal(await flagStep(page), step);
  const [ring, aim] = await page.evaluate((sel) => {
    const r = document.querySelector(".tour-ring").getBoundingClientRect();
    const t = document.querySelector(sel).getBoundingClientRect();
    return [[r.left, r.top, r.width, r.height], [t.left, t.top, t.width, t.height]];
  }, target);
  assert.deepEqual(ring.map(Math.round), [aim[0] - 6, aim[1] - 6, aim[2] + 12, aim[3] + 12].map(Math.round), step);
}

test("a new user's flags lead from the start page to the first photos; Skip tour ends them, Show again starts over", async () => {
  const page = await app.newPage(undefined, { guide: true });
  await holdClock(page);
  // The guide starts once the store has been listed.
  await waitFor(() => tour(page), (t) => t !== undefined);
  assert.deepEqual(await tour(page), { n: 0 }, "an empty store: a new user");
  await flagOn(page, "start", ".start-a-zine");
  assert.equal(await page.textContent(".tour-flag strong"), "Make your first zine");
  // The flag blocks nothing: the button under the ring still takes the click.
  await page.click(".start-a-zine");
  await flagOn(page, "fold", ".chooser .start-zine");
  await page.click(".chooser .start-zine");
  await page.waitForSelector(".sheet-canvas");
  await flagOn(page, "add", ".pictures-add");
  await dropPhotos(page, [["orient-1.jpg", "image/jpeg"]]);
  await waitFor(() => bank(page), (b) => b.length === 1);
  await flagOn(page, "place", ".pictures-list li");
  assert.deepEqual(await tour(page), { n: 3 });

  await page.click(".tour-skip");
  assert.deepEqual(await tour(page), { end: 1 });
  await advance(page, 500);
  assert.equal(await flagStep(page), null);

  await page.click(".settings-button");
  await page.click("button.tour-again");
  await page.waitForSelector(".start-page");
  await flagOn(page, "start", ".start-a-zine");
  assert.deepEqual(await tour(page), { n: 0 });
  // Its zine goes into the store, for the next test.
  await storeAdvance(page, 4000);
  await saved(page);
});

test("a first launch with zines in the store never shows the guide", async () => {
  // The zine the test before left in the store.
  const page = await app.newPage(undefined, { guide: true });
  await holdClock(page);
  await waitFor(() => tour(page), (t) => t !== undefined);
  assert.deepEqual(await tour(page), { end: 1 });
  await advance(page, 500);
  assert.equal(await flagStep(page), null);
  assert.deepEqual(app.errors, []);
});
