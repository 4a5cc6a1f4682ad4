// Start-up: the loading screen, the start page, the settings read once.
import assert from "node:assert/strict";
import { test } from "node:test";
import { pageShown, sharedApp } from "./harness.mjs";

const app = sharedApp();

async function freshPage(setup) {
  const context = await app.browser.newContext({ viewport: { width: 1200, height: 900 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e));
  if (setup) await setup(page);
  return { context, page, errors };
}

// The page's clock held from the start: the loading screen's limits and its
// fade pass only when the test moves the clock on.
const heldFromStart = (p) => p.addInitScript(() => (window.__QZ_HOLD_CLOCK__ = true));

test("the loading screen covers the window, then goes and leaves the start page", async () => {
  const { context, page, errors } = await freshPage(heldFromStart);
  try {
    await page.goto(app.url, { waitUntil: "domcontentloaded" });
    // Static markup: it is there before the page's script has done anything.
    assert.equal((await page.textContent("#loading .loading-text")).trim(), "Opening Quirefold…");
    // Ready, not timed out: it begins to go while the clock stands still.
    await pageShown(page);
    const [shown, now] = await page.evaluate(() => [window.__QZ_SHOWN_MS__, window.__QZ_CLOCK__.now()]);
    assert.equal(shown, now);
    await page.evaluate(() => window.__QZ_CLOCK__.advance(1000));
    await page.waitForSelector("#loading", { state: "detached" });
    assert.ok(await page.isVisible("text=Start a Zine!"));
    assert.equal(await page.$$eval(".zine-tab", (t) => t.length), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the loading screen goes after 6 s even when something it waits for never comes", async () => {
  const { context, page } = await freshPage(async (p) => {
    await heldFromStart(p);
    // A type face that never arrives keeps the fonts from ever being ready.
    await p.route("**/fonts/fraunces.woff2", () => {});
  });
  try {
    await page.goto(app.url, { waitUntil: "domcontentloaded" });
    // The global comes in the same turn as the loading screen's wait begins.
    await page.waitForFunction(() => !!window.QZ);
    const start = await page.evaluate(() => window.__QZ_CLOCK__.now());
    await page.evaluate(() => window.__QZ_CLOCK__.advance(5999));
    assert.equal(await page.evaluate(() => window.__QZ_SHOWN_MS__), undefined, "still waiting at 5999 ms");
    await page.evaluate(() => window.__QZ_CLOCK__.advance(1));
    await pageShown(page);
    assert.equal(await page.evaluate(() => window.__QZ_SHOWN_MS__), start + 6000);
    await page.evaluate(() => window.__QZ_CLOCK__.advance(1000));
    await page.waitForSelector("#loading", { state: "detached" });
  } finally {
    await context.close();
  }
});

test("unreadable settings start from the defaults", async () => {
  const { context, page, errors } = await freshPage((p) =>
    p.addInitScript(() => {
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("qz", "{not json at all");
      }
    }),
  );
  try {
    await page.goto(app.url);
    await pageShown(page);
    await page.click(".settings-button");
    await page.click('.sections .section:has-text("Export")');
    assert.equal(await page.inputValue("#set-dpi"), "200");
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("qz")));
    assert.equal(stored.m2, 1);
    assert.ok(Array.isArray(stored.z) && stored.z.length === 11);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("settings survive a reload; the window reopens at the section last shown", async () => {
  const page = await app.newPage();
  await page.click(".settings-button");
  await page.click('.sections .section:has-text("New zines")');
  await page.fill('.slider-row input[aria-label="Photo spacing"]', "2.5");
  await page.press('.slider-row input[aria-label="Photo spacing"]', "Enter");
  await page.click('.segmented button:has-text("Landscape")');
  await page.click('.sections .section:has-text("Export")');
  await page.selectOption("#set-dpi", "300");
  assert.match(await page.textContent(".settings-section .note"), /Sharper, but bigger files and slower export\./);
  await page.fill('.slider-row input[aria-label="Line darkness"]', "150");
  await page.press('.slider-row input[aria-label="Line darkness"]', "Enter");
  assert.equal(await page.inputValue('.slider-row input[aria-label="Line darkness"]'), "100", "kept inside 10–100 %");
  await page.click('.toggle-row:has-text("Fold lines") .switch');
  await page.click('.settings .modal-head button:has-text("Done")');
  await page.click(".settings-button");
  assert.equal((await page.textContent(".section-body h3")).trim(), "Export");

  await page.reload();
  await pageShown(page);
  await page.click(".settings-button");
  await page.click('.sections .section:has-text("Export")');
  assert.equal(await page.inputValue("#set-dpi"), "300");
  assert.equal(await page.isChecked("#set-gf"), true);
  await page.click('.sections .section:has-text("New zines")');
  assert.equal(await page.inputValue('.slider-row input[aria-label="Photo spacing"]'), "2.5");
  assert.equal(await page.getAttribute('.segmented button:has-text("Landscape")', "aria-pressed"), "true");
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("qz")));
  assert.deepEqual([stored.pd, stored.o, stored.dpi, stored.gk, stored.gF], [2.5, "l", 300, 1, true]);
});

test("the side panel keeps the width it was dragged to; a double click resets it", async () => {
  const page = await app.newPage();
  await page.click(".start-a-zine");
  await page.fill("#chooser-name", "Panel");
  await page.press("#chooser-name", "Enter");
  await page.waitForSelector(".divider");
  const box = await page.locator(".divider").boundingBox();
  await page.mouse.move(box.x + 3, box.y + 200);
  await page.mouse.down();
  await page.mouse.move(700, box.y + 210, { steps: 5 });
  await page.mouse.up();
  // 1200 − 700 − 4
  assert.equal(await page.$eval(".side-panel", (e) => e.getBoundingClientRect().width), 496);
  assert.equal(await page.evaluate(() => localStorage.getItem("qzw")), "496");
  // Far to the left the panel stops at 60 % of the window.
  const b2 = await page.locator(".divider").boundingBox();
  await page.mouse.move(b2.x + 3, b2.y + 200);
  await page.mouse.down();
  await page.mouse.move(100, b2.y + 200, { steps: 5 });
  await page.mouse.up();
  assert.equal(await page.$eval(".side-panel", (e) => e.getBoundingClientRect().width), 720);
  await page.dblclick(".divider");
  assert.equal(await page.$eval(".side-panel", (e) => e.getBoundingClientRect().width), 300);
});
