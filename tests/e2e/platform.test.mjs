// The platform layer against the real host: files read, written and listed
// in a temporary folder, the stamp that refuses a write over a changed file,
// the host's refusals as named errors, panels answered through the test
// queue, and the program's own questions.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { saidSoon, start } from "./harness.mjs";

let app;
let page;
const folders = [];
before(async () => {
  app = await start();
  page = await app.newPage();
  assert.ok(await page.evaluate(() => !!window.QZ?.TESTING), "a testing build with the platform installed");
});
after(async () => {
  await app?.close();
  for (const f of folders) fs.rmSync(f, { recursive: true, force: true });
});

function freshFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-qz-"));
  folders.push(dir);
  return dir;
}

// The JSON bodies the page sent to one command while `work` ran.
async function bodiesOf(command, work) {
  const bodies = [];
  const seen = (r) => {
    if (r.url().endsWith(`/qz/${command}`)) bodies.push(JSON.parse(r.postData() || "null"));
  };
  page.on("request", seen);
  try {
    const result = await work();
    return { result, bodies };
  } finally {
    page.off("request", seen);
  }
}

test("handles write, list, stat and read back through the host, in ranges, and survive being stored", async () => {
  const dir = freshFolder();
  const got = await page.evaluate(async (dir) => {
    const QZ = window.QZ;
    const root = QZ.dirHandle(dir + "/");
    const sub = await root.getDirectoryHandle("sub", { create: true });
    const fh = await sub.getFileHandle("a.txt", { create: true });
    const w = await fh.createWritable();
    await w.write("hello ");
    await w.write({ type: "write", data: new Blob(["world"]) });
    await w.close();
    const file = await fh.getFile();
    const names = [];
    for await (const [name, h] of root.entries()) names.push([name, h.kind]);
    const stored = JSON.parse(JSON.stringify({ list: [fh], root }));
    const revived = QZ.revive(stored);
    return {
      rootPath: root.path,
      names,
      size: file.size,
      type: file.type,
      whole: await file.text(),
      same: await revived.list[0].isSameEntry(fh),
      revivedText: await (await revived.list[0].getFile()).text(),
      revivedKind: revived.root.kind,
    };
  }, dir);
  assert.equal(got.rootPath, dir);
  assert.deepEqual(got.names, [["sub", "directory"]]);
  assert.equal(fs.readFileSync(path.join(dir, "sub/a.txt"), "utf8"), "hello world");
  assert.deepEqual(
    [got.size, got.whole, got.same, got.revivedText, got.revivedKind],
    [11, "hello world", true, "hello world", "directory"],
  );
  assert.equal(got.type, "", "a .txt file has no known content type");

  // A slice reads only its range, in one call; an empty one reads nothing.
  const file = path.join(dir, "sub/a.txt");
  const { result, bodies } = await bodiesOf("qz_read", () =>
    page.evaluate(async (file) => {
      const f = await window.QZ.fileHandle(file).getFile();
      const tail = await f.slice(-5).text();
      const mid = await f.slice(2).slice(1, 3).text();
      const empty = f.slice(8, 2);
      return { tail, mid, emptySize: empty.size, emptyBytes: (await empty.arrayBuffer()).byteLength };
    }, file),
  );
  assert.deepEqual(result, { tail: "world", mid: "lo", emptySize: 0, emptyBytes: 0 });
  assert.deepEqual(bodies, [
    { path: file, start: 6, end: 11 },
    { path: file, start: 3, end: 5 },
  ]);
});

test("a write with a stale stamp is refused and leaves the other program's content", async () => {
  const dir = freshFolder();
  const file = path.join(dir, "kept.txt");
  fs.writeFileSync(file, "first");
  const stamp = await page.evaluate(async (file) => {
    const f = await window.QZ.fileHandle(file).getFile();
    return window.QZ.stampOf({ size: f.size, mtime: f.lastModified });
  }, file);
  assert.equal(stamp, `${fs.statSync(file).size}-${Math.floor(fs.statSync(file).mtimeMs)}`);

  fs.writeFileSync(file, "changed elsewhere");
  const write = (expectedStamp) =>
    page.evaluate(
      async ({ file, expectedStamp }) => {
        const w = await window.QZ.fileHandle(file).createWritable({ expectedStamp });
        await w.write("mine");
        return w.close().then(
          () => "written",
          (e) => e.message,
        );
      },
      { file, expectedStamp },
    );
  assert.equal(await write(stamp), "QZ_FILE_CHANGED");
  assert.equal(fs.readFileSync(file, "utf8"), "changed elsewhere");
  const st = fs.statSync(file);
  assert.equal(await write(`${st.size}-${Math.floor(st.mtimeMs)}`), "written");
  assert.equal(fs.readFileSync(file, "utf8"), "mine");
});

test("the host's refusals arrive as named errors with the reader's message", async () => {
  const dir = freshFolder();
  fs.mkdirSync(path.join(dir, "folder"));
  fs.writeFileSync(path.join(dir, "file.txt"), "x");
  const got = await page.evaluate(async (dir) => {
    const QZ = window.QZ;
    const caught = (p) => p.then(
      () => null,
      (e) => [e.name, e.message],
    );
    const root = QZ.dirHandle(dir);
    return {
      missing: await caught(QZ.fileHandle(dir + "/gone.zine").getFile()),
      folder: await caught(root.getFileHandle("folder")),
      file: await caught(root.getDirectoryHandle("file.txt")),
      outside: await caught(root.removeEntry("file.txt")),
    };
  }, dir);
  assert.deepEqual(got.missing, ["NotFoundError", `The file or folder was not found: ${dir}/gone.zine`]);
  assert.deepEqual(got.folder, ["TypeMismatchError", "folder is a folder"]);
  assert.deepEqual(got.file, ["TypeMismatchError", "file.txt is not a folder"]);
  assert.equal(got.outside[1], `${dir}/file.txt is not in the zine store`);
  assert.ok(fs.existsSync(path.join(dir, "file.txt")), "nothing outside the store is removed");
});

test("panels answered through the test queue: the extension is added, the folder remembered, Cancel aborts", async () => {
  const dir = freshFolder();
  const types = [{ description: "PDF document", accept: { "application/pdf": [".pdf"] } }];
  const { result, bodies } = await bodiesOf("qz_save_panel", () =>
    page.evaluate(
      async ({ dir, types }) => {
        const QZ = window.QZ;
        await QZ.qz("qz_test_queue", { panel: "save", answer: dir + "/Chosen" });
        await QZ.qz("qz_test_queue", { panel: "save", answer: dir + "/Second.PDF" });
        await QZ.qz("qz_test_queue", { panel: "save", answer: null });
        const first = await window.showSaveFilePicker({ suggestedName: "Zine.pdf", types, startIn: { kind: "directory", path: "/tmp" } });
        const second = await window.showSaveFilePicker({ suggestedName: "Zine.pdf", types });
        const third = await window.showSaveFilePicker({ types }).then(
          () => null,
          (e) => [e.name, e.message],
        );
        return { first: first.path, second: second.path, third };
      },
      { dir, types },
    ),
  );
  assert.deepEqual(result, {
    first: `${dir}/Chosen.pdf`,
    second: `${dir}/Second.PDF`,
    third: ["AbortError", "The user aborted a request."],
  });
  const filters = [{ name: "PDF document", extensions: ["pdf"] }];
  assert.deepEqual(bodies, [
    { defaultPath: "/tmp/Zine.pdf", filters },
    { defaultPath: `${dir}/Zine.pdf`, filters },
    { defaultPath: `${dir}/Untitled`, filters },
  ]);
});

test("confirm splits its text at the question mark; prompt answers the trimmed text, Escape and Cancel null", async () => {
  const asked = page.evaluate(() => window.QZ.confirm("Delete this sheet? Its photos stay in Pictures.", "Delete", true));
  await page.waitForSelector(".zq .zqb");
  assert.equal(await page.textContent(".zqb h2"), "Delete this sheet?");
  assert.equal(await page.textContent(".zqb p"), "Its photos stay in Pictures.");
  assert.deepEqual(await page.$$eval(".zqr button", (b) => b.map((x) => [x.textContent, x.className])), [
    ["Cancel", ""],
    ["Delete", "p dgp"],
  ]);
  await page.keyboard.press("Space");
  assert.ok(await page.$(".zq"), "Space presses nothing");
  await page.keyboard.press("Escape");
  assert.equal(await asked, false);

  const named = page.evaluate(() => window.QZ.prompt({ title: "Name", value: "Old", ok: "Rename" }));
  await page.waitForSelector(".zqi");
  assert.equal(await page.evaluate(() => document.activeElement?.className), "zqi");
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Enter");
  assert.ok(await page.$(".zqi"), "an empty text is not accepted");
  await page.keyboard.type("  Night walks ");
  await page.keyboard.press("Enter");
  assert.equal(await named, "Night walks");

  const cancelled = page.evaluate(() => window.QZ.prompt({ value: "Keep" }));
  await page.waitForSelector(".zqi");
  await page.keyboard.press("Escape");
  assert.equal(await cancelled, null);
});

test("a packaged build says updates come with the system and asks for nothing more", async () => {
  const asked = [];
  const seen = (r) => {
    const m = r.url().match(/\/qz\/(qz_update_\w+|qz_relaunch)$/);
    if (m) asked.push(m[1]);
  };
  page.on("request", seen);
  try {
    await page.evaluate(() => window.QZ.update(true));
    await saidSoon(page, "Quirefold is updated with your system's packages.");
  } finally {
    page.off("request", seen);
  }
  // The quiet check after start-up may have asked too; nothing else was.
  assert.ok(asked.length > 0 && asked.every((c) => c === "qz_update_check"), asked.join());
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("qz") || "{}").upt);
  assert.equal(typeof stored, "number", "the time of the check is kept");
});

// For `addInitScript`: the page's clock held from its first line, and every
// command the page sends noted as it is sent.
function heldAndNoted() {
  window.__QZ_HOLD_CLOCK__ = true;
  const send = window.fetch.bind(window);
  window.__QZ_SENT__ = [];
  window.fetch = (what, init) => {
    window.__QZ_SENT__.push(String(what instanceof Request ? what.url : what));
    return send(what, init);
  };
}

test("the quiet update check comes 2.5 s after start-up, and not when it is switched off", async () => {
  for (const [settings, checks] of [[null, 1], [{ upa: false }, 0]]) {
    const quiet = await app.newPage(async (p) => {
      await p.addInitScript(heldAndNoted);
      if (settings) await p.addInitScript((s) => localStorage.setItem("qz", JSON.stringify(s)), settings);
    });
    const checked = () => quiet.evaluate(() => window.__QZ_SENT__.filter((u) => u.endsWith("/qz/qz_update_check")).length);
    await quiet.evaluate(() => window.__QZ_CLOCK__.advance(2499));
    assert.equal(await checked(), 0, "not yet");
    await quiet.evaluate(() => window.__QZ_CLOCK__.advance(1));
    assert.equal(await checked(), checks, JSON.stringify(settings));
    await quiet.close();
  }
});

test("menu ids run their table entry; an unknown id does nothing", async () => {
  const fresh = await app.newPage();
  const menu = (id) => fresh.evaluate((id) => window.dispatchEvent(new CustomEvent("qz-menu", { detail: id })), id);
  await menu("no-such-item");
  await menu("export");
  assert.equal(await fresh.$(".modal"), null);
  await menu("settings");
  await fresh.waitForSelector(".modal");
  assert.deepEqual(app.errors, []);
});
