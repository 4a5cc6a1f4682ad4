// The zine store: saving on its own 3 s after the last change, opening again
// after a reload, refusing a save over another window's, and coping with a
// store that cannot be written. The store's clock is held and moved by hand.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { newZinePage, root, sharedApp, start, view, waitFor } from "./harness.mjs";
import { advance, content, hold, run, saved, waitStatus, zidOf, zineWithWork } from "./store_steps.mjs";

const app = sharedApp();

const photos = path.join(root, "tests/fixtures/photos");
const folder = (zid) => path.join(app.store, zid);
const readJson = (file) => JSON.parse(fs.readFileSync(file, "utf8"));

test("a zine is saved once it has been still for 3 s, and a reload opens it as it was", async () => {
  const page = await zineWithWork(app, "Beach day");
  await waitStatus(page, "pending");
  await advance(page, 2000);
  assert.equal(await zidOf(page), "", "nothing is written before 3 s of stillness");
  // A change restarts the wait.
  await run(page, { a: "zine.rename", name: "Beach days" });
  await advance(page, 2000);
  assert.equal(await zidOf(page), "");
  await advance(page, 2000);
  await saved(page);
  await waitStatus(page, "ok");

  const zid = await zidOf(page);
  assert.match(zid, /^z[0-9a-z]+$/);
  const stored = readJson(path.join(folder(zid), "zine.json"));
  assert.equal(stored.id, zid);
  assert.equal(stored.name, "Beach days");
  const card = readJson(path.join(folder(zid), "card.json"));
  assert.equal(card.n, "Beach days");
  assert.equal(card.inf.pics, 2);
  assert.match(card.th, /^data:image\/jpeg;base64,/);
  assert.match(card.tc, /^data:image\/jpeg;base64,/);
  // The photos' files are the bytes that came in.
  const files = stored.bank.map((p) => p.f).sort();
  assert.deepEqual(fs.readdirSync(path.join(folder(zid), "p")).sort(), files);
  const jpeg = stored.bank.find((p) => p.type === "image/jpeg");
  assert.deepEqual(fs.readFileSync(path.join(folder(zid), "p", jpeg.f)), fs.readFileSync(path.join(photos, "orient-1.jpg")));

  // A second save writes no photo again.
  const photoTimes = files.map((f) => fs.statSync(path.join(folder(zid), "p", f)).mtimeMs);
  await run(page, { a: "zine.rename", name: "Beach" });
  await advance(page, 4000);
  await saved(page);
  assert.equal(readJson(path.join(folder(zid), "zine.json")).name, "Beach");
  assert.deepEqual(files.map((f) => fs.statSync(path.join(folder(zid), "p", f)).mtimeMs), photoTimes);

  const before = await content(page);
  await page.reload();
  await page.waitForSelector(".sheet-canvas");
  await waitStatus(page, "ok");
  assert.deepEqual(await content(page), before);
  assert.equal(await zidOf(page), zid);
  // Its photos are there to draw again.
  const sizes = await waitFor(
    () => page.evaluate(() => Object.keys(window.__QZ_PHOTO_SIZES__())),
    (ids) => ids.length === 2,
  );
  assert.deepEqual(sizes.sort(), before.bank.map((p) => p.id).sort());
});

test("the same zine in two windows: the second save is refused and overwrites nothing", async () => {
  const first = await zineWithWork(app, "Shared");
  await advance(first, 4000);
  await saved(first);
  const zid = await zidOf(first);
  const second = await app.newPage();
  await hold(second);
  assert.equal(await second.evaluate((zid) => window.__QZ_STORE__.open(zid), zid), true);
  await second.evaluate(() => window.__QZ_SHEETS__.run({ a: "page.land", start: false }));

  await run(first, { a: "zine.rename", name: "Shared by the first" });
  await advance(first, 4000);
  await saved(first);
  assert.equal(readJson(path.join(folder(zid), "zine.json")).name, "Shared by the first");
  const kept = fs.readFileSync(path.join(folder(zid), "zine.json"));
  const keptCard = fs.readFileSync(path.join(folder(zid), "card.json"));

  await run(second, { a: "zine.rename", name: "Shared by the second" });
  await advance(second, 4000);
  await waitStatus(second, "bad");
  assert.match(await second.getAttribute(".save-status", "title"), /changed in another window or on disk/);
  assert.match(await second.textContent(".banner"), /^Could not save: this zine was changed in another window or on disk/);
  assert.deepEqual(fs.readFileSync(path.join(folder(zid), "zine.json")), kept);
  assert.deepEqual(fs.readFileSync(path.join(folder(zid), "card.json")), keptCard);
  // The second window keeps its changes in memory.
  assert.equal((await content(second)).name, "Shared by the second");
  assert.deepEqual(fs.readdirSync(folder(zid)).filter((f) => f.endsWith(".qz-tmp")), []);
});

test("closing an empty new zine leaves no folder; a named one is kept", async () => {
  const page = await newZinePage(app);
  await hold(page);
  await page.keyboard.press("Escape"); // the new name's field
  await advance(page, 4000);
  await waitStatus(page, "ok");
  const zid = await zidOf(page);
  assert.ok(fs.existsSync(folder(zid)));
  assert.equal(await page.evaluate(() => window.__QZ_STORE__.close((window.__QZ_VIEW__("store.zines"))[0].key)), true);
  assert.ok(!fs.existsSync(folder(zid)));
});

test("a photo taken out stays in the zine's folder until the zine is next opened", async () => {
  const page = await zineWithWork(app, "Tidy");
  await advance(page, 4000);
  await saved(page);
  const zid = await zidOf(page);
  const [gone, kept] = readJson(path.join(folder(zid), "zine.json")).bank;
  await run(page, { a: "pictures.remove", ids: [gone.id], confirmed: true });
  await advance(page, 4000);
  await saved(page);
  assert.deepEqual(readJson(path.join(folder(zid), "zine.json")).bank.map((p) => p.f), [kept.f]);
  assert.ok(fs.existsSync(path.join(folder(zid), "p", gone.f)), "still there while the zine is open");

  await page.reload();
  await page.waitForSelector(".sheet-canvas");
  const left = await waitFor(
    () => fs.readdirSync(path.join(folder(zid), "p")),
    (files) => files.length === 1,
  );
  assert.deepEqual(left, [kept.f]);
});

for (const [what, event] of [
  ["closing the window", { name: "qz-close", detail: null }],
  ["quitting", { name: "qz-menu", detail: "quit" }],
]) {
  test(`${what} saves the open zine first, without waiting for the quiet period`, async () => {
    const own = await start();
    try {
      const page = await zineWithWork(own, `Before ${what}`);
      assert.equal(await zidOf(page), "");
      await page.evaluate(({ name, detail }) => window.dispatchEvent(new CustomEvent(name, { detail })), event);
      const code = await Promise.race([own.exited, new Promise((r) => setTimeout(() => r("still running"), 10000))]);
      assert.equal(code, 0);
      const zids = fs.readdirSync(own.store);
      assert.equal(zids.length, 1);
      const stored = readJson(path.join(own.store, zids[0], "zine.json"));
      assert.equal(stored.name, `Before ${what}`);
      assert.equal(stored.bank.length, 2);
    } finally {
      await own.close();
    }
  });
}

test("listing gives each zine's card; one deleted 30 days ago goes for good, unless open", async () => {
  const page = await zineWithWork(app, "Listed");
  await advance(page, 4000);
  await saved(page);
  const zid = await zidOf(page);
  const day = 86400000;
  const put = (name, card) => {
    fs.mkdirSync(path.join(app.store, name, "p"), { recursive: true });
    fs.writeFileSync(path.join(app.store, name, "card.json"), JSON.stringify(card));
  };
  put("zold1", { n: "Old", m: 1, deleted: Date.now() - 31 * day });
  put("zrecent1", { n: "Recent", m: 1, deleted: Date.now() - day });
  put(".zhidden", { n: "Hidden", m: 1 });
  fs.mkdirSync(path.join(app.store, "znocard"), { recursive: true });

  const live = await page.evaluate(() => window.__QZ_STORE__.list(false));
  const entry = live.find((e) => e.zid === zid);
  assert.equal(entry.n, "Listed");
  assert.equal(entry.src, "z");
  assert.equal(entry.inf.pics, 2);
  assert.match(entry.t, /^data:image\/jpeg;base64,/);
  assert.ok(!live.some((e) => ["Old", "Recent", "Hidden"].includes(e.n)));
  assert.ok(!fs.existsSync(path.join(app.store, "zold1")), "30 days in Recently deleted: gone");
  const deleted = await page.evaluate(() => window.__QZ_STORE__.list(true));
  assert.deepEqual(
    deleted.map((e) => e.zid),
    ["zrecent1"],
  );
  assert.ok(fs.existsSync(path.join(app.store, "znocard")), "a folder without a card is left alone");

  // The open zine is never removed, however long ago its card says it was deleted.
  const card = readJson(path.join(folder(zid), "card.json"));
  fs.writeFileSync(path.join(folder(zid), "card.json"), JSON.stringify({ ...card, deleted: Date.now() - 40 * day }));
  assert.ok(!(await page.evaluate(() => window.__QZ_STORE__.list(false))).some((e) => e.zid === zid));
  assert.ok(fs.existsSync(folder(zid)));
});

test("File › Save writes the zine now and says so", async () => {
  const page = await zineWithWork(app, "Saved by hand");
  await page.evaluate(() => window.dispatchEvent(new CustomEvent("qz-menu", { detail: "save" })));
  await saved(page);
  await page.waitForSelector(".toast");
  assert.equal((await page.textContent(".toast span")).trim(), "Saved");
  assert.equal(readJson(path.join(folder(await zidOf(page)), "zine.json")).name, "Saved by hand");
});

test("the first new zine is told once that zines keep themselves", async () => {
  const page = await newZinePage(app);
  await page.waitForFunction(() => document.querySelector(".toast span")?.textContent.startsWith("Quirefold keeps your zines"));
  assert.equal((await view(page, "settings")).zst, 1);
  await page.click(".toast button");
  await page.click(".new-zine");
  await page.click(".start-zine");
  await page.waitForFunction(() => window.__QZ_VIEW__("tabs").zines.length === 2);
  await hold(page);
  await advance(page, 2000);
  assert.equal(await page.$(".toast"), null);
});

test("a zine changed on disk by another program is not saved over", async () => {
  const page = await zineWithWork(app, "Mine");
  await advance(page, 4000);
  await saved(page);
  const zid = await zidOf(page);
  const file = path.join(folder(zid), "zine.json");
  const theirs = JSON.stringify({ ...readJson(file), name: "Theirs" });
  fs.writeFileSync(file, theirs);
  await run(page, { a: "zine.rename", name: "Mine again" });
  await advance(page, 4000);
  await waitStatus(page, "bad");
  assert.equal(fs.readFileSync(file, "utf8"), theirs);
  assert.equal((await content(page)).name, "Mine again");
});

test("closing the browser tab with unsaved changes saves them and asks to stay meanwhile", async () => {
  const page = await zineWithWork(app, "Tab closed");
  await page.click(".sheet-canvas"); // a page the user has touched may ask to stay
  let asked = false;
  page.on("dialog", (d) => {
    asked = d.type() === "beforeunload";
    void d.dismiss();
  });
  await page.close({ runBeforeUnload: true });
  await waitFor(() => asked, (a) => a);
  assert.ok(asked, "the page asks to stay while it saves");
  await saved(page);
  const zid = await zidOf(page);
  assert.equal(readJson(path.join(folder(zid), "zine.json")).name, "Tab closed");
});
