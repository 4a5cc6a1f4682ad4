// The shared signs: error banner, busy sign, short messages, questions.
import assert from "node:assert/strict";
import { test } from "node:test";
import { said, saidSoon, sharedApp } from "./harness.mjs";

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

// Whether the busy sign came into the page at all while `run` worked, and
// in the 350 ms after, on the page's held clock; `run(signs, work)` gets
// `work(ms)`, a job's work that takes `ms` on that clock.
async function busySeen(page, run) {
  return page.evaluate(async (source) => {
    const clock = window.__QZ_CLOCK__;
    clock.hold();
    let seen = document.querySelector(".busy") !== null;
    const watch = new MutationObserver(() => (seen ||= document.querySelector(".busy") !== null));
    watch.observe(document.body, { childList: true, subtree: true });
    const work = async (ms) => {
      const done = new Promise((r) => clock.after(ms, r));
      await clock.advance(ms);
      await done;
    };
    await (0, eval)(source)(window.__QZ_SIGNS__, work);
    await clock.advance(350);
    watch.disconnect();
    return seen;
  }, run.toString());
}

test("two quick jobs never show the busy sign; a long one does, a job asking for it at once does", async () => {
  const page = await app.newPage();
  assert.ok(await page.evaluate(() => !!window.__QZ_SIGNS__), "a testing build");
  assert.equal(
    await busySeen(page, async (s, work) => {
      await s.busyDo("One", () => work(100));
      await s.busyDo("Two", () => work(100));
    }),
    false,
  );
  assert.equal(
    await busySeen(page, async (s, work) => {
      await s.busyDo("Slow work", () => work(600));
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
  await saidSoon(page, "Second");
  assert.deepEqual(await said(page), ["Second"]);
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
  await saidSoon(page, "Start or open a zine first, then drop your pictures.");

  // A .json that is not a zine says why, whatever it holds.
  for (const [name, text, reason] of [
    ["broken.json", JSON.stringify({ name: "Odd", docs: [{ f: "origami", vi: 0, sides: [] }] }), "unknown fold type origami"],
    ["package.json", JSON.stringify({ name: "quirefold", version: "0.1.0" }), "no sheets in file"],
    ["list.json", "[1, 2]", "the file is not a zine"],
    ["notes.json", "not json", "the file is not valid JSON"],
  ]) {
    await drop([[name, text]]);
    await page.waitForSelector(".zqb");
    const said = (await page.textContent(".zqb p")).trim();
    assert.ok(said.startsWith(`Could not open project: ${reason}`), `${name}: ${said}`);
    await page.keyboard.press("Enter");
    await page.waitForSelector(".zqb", { state: "detached" });
    assert.equal(await page.$$eval(".zine-tab", (t) => t.length), 0, "nothing half-opened stays");
  }
});
