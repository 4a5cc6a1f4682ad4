// The shared signs: error banner, busy sign, short messages, questions.
import assert from "node:assert/strict";
import { test } from "node:test";
import { sharedApp } from "./harness.mjs";

const app = sharedApp();

test("an uncaught error shows the red banner with its line, and a click removes it", async () => {
  const page = await app.newPage();
  await page.evaluate(() => {
    setTimeout(() => {
      throw new Error("the sky fell");
    });
  });
  await page.waitForSelector(".banner");
  const text = await page.textContent(".banner");
  assert.match(text, /^Script error: the sky fell \(line \d+\)  \(click to dismiss\)$/);
  const look = await page.$eval(".banner", (e) => [getComputedStyle(e).backgroundColor, getComputedStyle(e).color]);
  assert.deepEqual(look, ["rgb(229, 71, 47)", "rgb(255, 255, 255)"]);
  await page.click(".banner");
  await page.waitForSelector(".banner", { state: "detached" });

  // A rejected promise nobody waits for shows too.
  await page.evaluate(() => void Promise.reject(new Error("lost in the background")));
  await page.waitForSelector(".banner");
  assert.equal(await page.textContent(".banner"), "Script error: lost in the background  (click to dismiss)");
});

// Watches every frame for the busy sign while `run` works in the page.
async function busySeen(page, run) {
  return page.evaluate(async (source) => {
    let seen = false;
    let watching = true;
    const watch = () => {
      if (document.querySelector(".busy")) seen = true;
      if (watching) requestAnimationFrame(watch);
    };
    watch();
    await (0, eval)(source)(window.__QZ_SIGNS__);
    await new Promise((r) => setTimeout(r, 350));
    watching = false;
    return seen;
  }, run.toString());
}

test("two quick jobs never show the busy sign; a long one does, a job asking for it at once does", async () => {
  const page = await app.newPage();
  assert.ok(await page.evaluate(() => !!window.__QZ_SIGNS__), "a testing build");
  assert.equal(
    await busySeen(page, async (s) => {
      const wait = (ms) => new Promise((r) => setTimeout(r, ms));
      await s.busyDo("One", () => wait(100));
      await s.busyDo("Two", () => wait(100));
    }),
    false,
  );
  assert.equal(
    await busySeen(page, async (s) => {
      await s.busyDo("Slow work", () => new Promise((r) => setTimeout(r, 600)));
    }),
    true,
  );
  const atOnce = await page.evaluate(async () => {
    const job = window.__QZ_SIGNS__.busy("Right now", true);
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const first = document.querySelector(".busy")?.textContent;
    job.say("Still going");
    await new Promise((r) => requestAnimationFrame(r));
    const second = document.querySelector(".busy")?.textContent;
    job.end();
    await new Promise((r) => requestAnimationFrame(r));
    return [first, second, document.querySelector(".busy") === null];
  });
  assert.deepEqual(atOnce, ["Right now", "Still going", true]);
});

test("a second short message replaces the first at once", async () => {
  const page = await app.newPage();
  await page.evaluate(() => {
    window.__QZ_SIGNS__.toast("First");
    window.__QZ_SIGNS__.toast("Second");
  });
  await page.waitForSelector(".toast");
  assert.deepEqual(await page.$$eval(".toast", (t) => t.map((e) => e.textContent)), ["Second"]);
});

test("files dropped with no zine open ask for a zine first; a bad project says why", async () => {
  const page = await app.newPage();
  const drop = (files) =>
    page.evaluate((list) => {
      const dt = new DataTransfer();
      for (const [name, text] of list) dt.items.add(new File([text], name));
      window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
    }, files);
  await drop([["beach.jpg", "not really a picture"]]);
  await page.waitForSelector(".toast");
  assert.equal((await page.textContent(".toast")).trim(), "Start or open a zine first, then drop your pictures.");

  await drop([["broken.json", JSON.stringify({ name: "Odd", docs: [{ f: "origami", vi: 0, sides: [] }] })]]);
  await page.waitForSelector(".zqb");
  assert.equal((await page.textContent(".zqb p")).trim(), "Could not open project: unknown fold type origami");
  await page.keyboard.press("Enter");
  await page.waitForSelector(".zqb", { state: "detached" });
  assert.equal(await page.$$eval(".zine-tab", (t) => t.length), 0, "nothing half-opened stays");
});
