// The way back into kept zines and bringing zines in and out of the store:
// a .zine opened twice is kept once, a deleted zine waits 30 days in
// Recently deleted (the wall clock moved on by the test), and a
// reload finds the zine on the start page's shelf.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { root, sharedApp, view, waitFor } from "./harness.mjs";
import { advance, hold, run, saved, zineWithWork } from "./store_steps.mjs";

// One program for the file: each test names its zines apart, and the first
// counts the store before the others add to it.
const app = sharedApp();
const DAY = 86400000;

const storeFolders = () =>
  fs.readdirSync(app.store, { withFileTypes: true }).filter((e) => e.isDirectory() && !e.name.startsWith("."));
const list = (page, deleted = false) => page.evaluate((d) => window.__QZ_STORE__.list(d), deleted);
const openZines = (page) => view(page, "store.zines");
const queueOpen = (page, answer) => page.evaluate((a) => window.QZ.qz("qz_test_queue", { panel: "open", answer: a }), answer);

async function toStart(page) {
  await page.click(".brand");
  await page.waitForSelector(".shelf");
}

test("a .zine opened twice is kept once; after a change in the program it comes in again as a copy", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-library-"));
  const file = path.join(dir, "Holiday.zine");
  fs.copyFileSync(path.join(root, "tests/fixtures/zine/one_sheet.zine"), file);
  const page = await app.newPage();
  try {
    await hold(page);
    await queueOpen(page, file);
    await page.click(".shelf-open-file");
    await waitFor(() => openZines(page), (z) => z.length === 1 && z[0].zid !== "");
    await page.waitForFunction(() => window.__QZ_STORE__.idle());
    const first = (await openZines(page))[0];
    assert.equal((await list(page)).length, 1);

    await toStart(page);
    await queueOpen(page, file);
    await page.click(".shelf-open-file");
    // The same file again: the copy already kept opens, nothing new is written.
    await page.waitForSelector(".sheet-canvas");
    assert.deepEqual((await openZines(page)).map((z) => z.zid), [first.zid]);
    assert.equal((await list(page)).length, 1);
    assert.equal(storeFolders().length, 1);

    // Changed in the program, the kept zine is no longer the file's: a copy comes in, under a free name.
    const paper = (await view(page, "manifest", { now: 0 })).docs[0].p === "A5" ? "A4" : "A5";
    await run(page, { a: "zine.paper", p: paper });
    await run(page, { a: "checkpoint" });
    await toStart(page);
    await queueOpen(page, file);
    await page.click(".shelf-open-file");
    await waitFor(() => openZines(page), (z) => z.length === 2 && z.every((o) => o.zid !== ""));
    await saved(page);
    assert.deepEqual((await list(page)).map((e) => e.n).sort(), [first.name, `${first.name} copy`]);
    assert.equal(fs.readFileSync(path.join(root, "tests/fixtures/zine/one_sheet.zine")).equals(fs.readFileSync(file)), true);

    // A PDF that is no project says why, once, and brings nothing in.
    const broken = path.join(dir, "Flyer.zine");
    fs.writeFileSync(broken, "%PDF-1.7\n1 0 obj\n<</Type/Catalog>>\nendobj\n%%EOF\n");
    await toStart(page);
    await queueOpen(page, broken);
    await page.click(".shelf-open-file");
    const said = await page.locator(".zqb").innerText();
    assert.match(said, /^Could not open project: this PDF has no Quirefold data in it/m);
    assert.doesNotMatch(said, /Could not open project:.*Could not open project:/s);
    await page.click('.zqb button:has-text("OK")');
    assert.equal((await list(page)).length, 2);
  } finally {
    await page.context().close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("a deleted zine waits in Recently deleted, comes back, and goes for good 30 days after", async () => {
  const page = await zineWithWork(app, "Postcards");
  await advance(page, 4000);
  await saved(page);
  const zid = (await openZines(page))[0].zid;
  await toStart(page);
  const card = page.locator(`.shelf-card[data-zid="${zid}"]`);
  await card.locator(".more").click();
  await page.click('.frame-menu-item:has-text("Delete")');
  await page.click('.zqb button:has-text("Delete")');
  await waitFor(() => list(page, true), (l) => l.length === 1);
  assert.equal((await openZines(page)).length, 0, "its tab closed");
  await card.waitFor({ state: "detached" });

  await page.click(".shelf-deleted");
  const restore = page.locator(`.lib-card[data-zid="${zid}"] .lib-restore`);
  await restore.click();
  await waitFor(() => list(page), (l) => l.some((e) => e.zid === zid));
  assert.equal((await list(page, true)).length, 0);
  await page.keyboard.press("Escape");

  await page.locator(`.shelf-card[data-zid="${zid}"] .more`).click();
  await page.click('.frame-menu-item:has-text("Delete")');
  await page.click('.zqb button:has-text("Delete")');
  await waitFor(() => list(page, true), (l) => l.length === 1);
  const deleted = (await list(page, true))[0].deleted;
  // The wall clock the store dates deletions by, moved on: timers keep running.
  await page.clock.setFixedTime(deleted + 30 * DAY - 1);
  assert.equal((await list(page, true)).length, 1, "a moment short of 30 days it is still there");
  assert.ok(fs.existsSync(path.join(app.store, zid)));
  await page.clock.setFixedTime(deleted + 30 * DAY);
  assert.equal((await list(page, true)).length, 0);
  assert.equal(fs.existsSync(path.join(app.store, zid)), false);
  await page.context().close();
});

test("after a reload the zine is on the shelf, one click from where it was", async () => {
  const page = await zineWithWork(app, "Garden");
  await advance(page, 4000);
  await saved(page);
  const zid = (await openZines(page))[0].zid;
  await toStart(page);
  await page.reload();
  await page.waitForSelector(`.shelf-card.lead[data-zid="${zid}"]`);
  const lead = page.locator(".shelf-card.lead");
  assert.match(await lead.locator(".shelf-go").innerText(), /^Resume p\. \d+ →$/);
  await lead.locator(".shelf-go").click();
  await waitFor(() => view(page, "tabs"), (t) => t.zine !== null && !t.startPage);
  assert.equal((await view(page, "manifest", { now: 0 })).name, "Garden");
  await page.context().close();
});

test("a .zine copy of an unchanged zine, opened again, asks whether to open the zine or bring in a copy", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-library-"));
  const page = await zineWithWork(app, "Zines/2027");
  try {
    await advance(page, 4000);
    await saved(page);
    const zid = (await openZines(page))[0].zid;
    await page.evaluate((a) => window.QZ.qz("qz_test_queue", { panel: "save", answer: a }), path.join(dir, "Zines_2027.zine"));
    await page.evaluate(() => window.dispatchEvent(new CustomEvent("qz-menu", { detail: "zinecopy" })));
    const file = path.join(dir, "Zines_2027.zine");
    await waitFor(() => fs.existsSync(file), (there) => there, 15000);
    // Any PDF reader shows it: one preview page per printed side.
    const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [file], { encoding: "utf8" }))[1]);
    assert.equal(pages, (await view(page, "editor")).sheets[0].sides);

    await toStart(page);
    await queueOpen(page, file);
    await page.click(".shelf-open-file");
    await page.waitForSelector('.zqb:has-text("“Zines/2027” in your library is the same as this file")');
    await page.click('.zqb button:has-text("Open “Zines/2027”")');
    await waitFor(() => view(page, "tabs"), (t) => !t.startPage);
    assert.deepEqual((await openZines(page)).map((z) => z.zid), [zid]);

    await toStart(page);
    await queueOpen(page, file);
    await page.click(".shelf-open-file");
    await page.click('.zqb button:has-text("Import a copy")');
    const ours = async () => (await list(page)).map((e) => e.n).filter((n) => n.startsWith("Zines/2027")).sort();
    assert.deepEqual(await waitFor(ours, (n) => n.length === 2), ["Zines/2027", "Zines/2027 copy"]);
  } finally {
    await page.context().close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("an older JSON project is read in its older form and kept once, with the photos it carried", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-library-"));
  const page = await app.newPage();
  const named = async (n) => (await list(page)).filter((e) => e.n === n);
  try {
    const beach = path.join(dir, "Beach.zine.json");
    fs.copyFileSync(path.join(root, "tests/fixtures/manifests/single_sheet.json"), beach);
    for (let round = 0; round < 2; round++) {
      await queueOpen(page, beach);
      await page.click(".shelf-open-file");
      await waitFor(() => named("Beach day"), (l) => l.length === 1);
      // The second time the list already has it: wait for the opening itself, which leaves the start page.
      await page.waitForSelector(".sheet-canvas");
      await toStart(page);
    }
    assert.equal((await named("Beach day")).length, 1);

    const holiday = path.join(dir, "Holiday.json");
    fs.copyFileSync(path.join(root, "tests/fixtures/manifests/bank_data_url.json"), holiday);
    await queueOpen(page, holiday);
    await page.click(".shelf-open-file");
    const [kept] = await waitFor(() => named("Holiday"), (l) => l.length === 1);
    assert.deepEqual(fs.readdirSync(path.join(app.store, kept.zid, "p")).sort(), ["ix1.png", "ix2.jpg"]);
  } finally {
    await page.context().close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
