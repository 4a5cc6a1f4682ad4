// Starts `quirefold serve` on a free port with a store in a fresh temporary
// folder, and headless Chromium to drive it. One server per test file; each
// page gets its own browser context, so its local storage starts empty.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

function findBinary() {
  if (process.env.QUIREFOLD_BIN) return process.env.QUIREFOLD_BIN;
  return path.join(root, "build/native/host/quirefold");
}

function waitForUrl(child, ms) {
  return new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => {
      reject(new Error(`quirefold serve printed no URL within ${ms} ms:\n${seen}`));
    }, ms);
    const onData = (chunk) => {
      seen += chunk.toString();
      const m = seen.match(/https?:\/\/127\.0\.0\.1:\d+\/\S*/);
      if (m) {
        clearTimeout(timer);
        resolve(m[0]);
      }
    };
    child.stdout.on("data", onData);
    child.stderr.on("data", (c) => (seen += c.toString()));
    child.once("exit", (code, signal) => {
      clearTimeout(timer);
      reject(new Error(`quirefold serve ended (${code ?? signal}) before printing its URL:\n${seen}`));
    });
  });
}

/** Starts `quirefold serve` on a free port over the store folder `store`; answers {child, url} once it listens. */
export async function serve(store, env) {
  const bin = findBinary();
  if (!fs.existsSync(bin)) throw new Error(`${bin} is missing: run make build first`);
  const child = spawn(bin, ["serve", "--port", "0", "--store", store], {
    stdio: ["ignore", "pipe", "pipe"],
    env: env ? { ...process.env, ...env } : process.env,
  });
  try {
    return { child, url: await waitForUrl(child, 15000) };
  } catch (e) {
    child.kill("SIGKILL");
    throw e;
  }
}

/**
 * Starts the program (with `env` added to its environment, and `store` as its
 * zine store instead of a fresh temporary folder) and a browser. Answers {url, origin, store, browser,
 * errors (the pages' uncaught errors), exited (the program's end), newPage(),
 * close()}; newPage() opens the program's page in a new context
 * and waits until the loading screen has gone.
 */
export async function start({ env, store: given } = {}) {
  // A store folder the caller gives stays the caller's to remove.
  const store = given ?? fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-e2e-"));
  const removeStore = () => given || fs.rmSync(store, { recursive: true, force: true });
  let child, url;
  try {
    ({ child, url } = await serve(store, env));
  } catch (e) {
    removeStore();
    throw e;
  }
  const exited = new Promise((r) => child.once("exit", (code, signal) => r(code ?? signal)));
  let browser;
  try {
    browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
    const origin = new URL(url).origin;
    const errors = [];
    const contexts = [];

    // `setup(page)` runs before the page loads (to route requests, say).
    // The first-time guide's flags would lie over what a test clicks: a
    // page starts as a user who finished the guide, unless `guide` is asked for.
    async function newPage(setup, { guide = false } = {}) {
      const context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
      contexts.push(context);
      const page = await context.newPage();
      page.on("pageerror", (e) => errors.push(e));
      await page.addInitScript(recordMessages);
      if (!guide) await page.addInitScript(guideFinished);
      if (setup) await setup(page);
      await page.goto(url);
      await pageShown(page);
      return page;
    }

    async function close() {
      for (const c of contexts) await c.close().catch(() => {});
      await browser.close().catch(() => {});
      child.kill("SIGTERM");
      await new Promise((r) => (child.exitCode !== null ? r() : child.once("exit", r)));
      removeStore();
    }

    return { url, origin, store, browser, errors, exited, newPage, close };
  } catch (e) {
    await browser?.close().catch(() => {});
    child.kill("SIGTERM");
    removeStore();
    throw e;
  }
}

// For `addInitScript`, so that it runs in the page before its own script
// (`newPage` does it): keeps the text of every short message it shows, in order. A message stays 2.2 s and the next replaces it
// at once, too quick for a test to be sure of reading it on screen.
export function recordMessages() {
  const said = [];
  const seen = new WeakSet();
  window.__QZ_SAID__ = said;
  new MutationObserver(() => {
    for (const el of document.querySelectorAll(".toast")) {
      if (seen.has(el)) continue;
      seen.add(el);
      said.push((el.querySelector("span") ?? el).textContent);
    }
  }).observe(document, { childList: true, subtree: true });
}

// For `addInitScript`: settings that say the first-time guide was finished,
// unless the page has settings already (a reload keeps its own). Init
// scripts run in every frame, and a frame showing a document of its own (the
// PDF handed to the browser's print) has no storage.
export function guideFinished() {
  if (window.localStorage && localStorage.getItem("qz") === null) localStorage.setItem("qz", JSON.stringify({ tour: { end: 1 } }));
}

/** Every short message the page has shown so far, in order. */
export const said = (page) => page.evaluate(() => window.__QZ_SAID__);

/**
 * Waits until the page has shown a short message that is `wanted` (its exact
 * text, or a pattern it matches); fails with what it said instead. Answers
 * every message so far.
 */
export async function saidSoon(page, wanted, ms = 8000) {
  const matches = (s) => (wanted instanceof RegExp ? wanted.test(s) : s === wanted);
  const list = await waitFor(() => said(page), (l) => l.some(matches), ms);
  assert.ok(list.some(matches), `wanted the message ${wanted}; said ${JSON.stringify(list)}`);
  return list;
}

/** Waits until the loading screen has begun to fade: the page is shown. */
export async function pageShown(page) {
  await page.waitForFunction(() => typeof window.__QZ_SHOWN_MS__ === "number", null, { timeout: 15000 });
}

/** Opens the new-zine chooser from the start page and waits for its first diagram. */
export async function openChooser(page) {
  await page.click(".start-a-zine");
  await chooserDrawn(page);
}

/** A new page of `app` (setup as for newPage) with a fresh zine of the chooser's first choice open. */
export async function newZinePage(app, setup) {
  const page = await app.newPage(setup);
  await page.click(".start-a-zine, .new-zine >> nth=0");
  await page.waitForSelector(".start-zine");
  await page.click(".start-zine");
  await page.waitForSelector(".sheet-canvas");
  return page;
}

/** Waits until the chooser has drawn its first diagram. */
export async function chooserDrawn(page) {
  await page.waitForFunction(() => typeof window.__QZ_CHOOSER_MS__ === "number", null, {
    timeout: 15000,
  });
}

/** Of a canvas's pixels: how many are opaque, and how many are opaque and not white. */
export async function canvasInk(page, selector) {
  return page.$eval(selector, (c) => {
    const ctx = c.getContext("2d");
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    let opaque = 0;
    let inked = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i + 3] !== 255) continue;
      opaque++;
      if (d[i] < 240 || d[i + 1] < 240 || d[i + 2] < 240) inked++;
    }
    return { total: d.length / 4, opaque, inked };
  });
}

/** The image of a canvas as a data URL, to tell two drawings apart. */
export function canvasImage(page, selector) {
  return page.$eval(selector, (c) => c.toDataURL());
}

const MIME = { ".jpg": "image/jpeg", ".png": "image/png", ".webp": "image/webp" };

/** A zine folder as a page is handed it: {manifest, photos}, each photo's file a data URL by its id. */
export function zineWithPhotos(dir) {
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, "zine.json"), "utf8"));
  const photos = {};
  for (const p of manifest.bank) {
    const bytes = fs.readFileSync(path.join(dir, "p", p.f));
    photos[p.id] = `data:${MIME[path.extname(p.f)]};base64,${bytes.toString("base64")}`;
  }
  return { manifest, photos };
}

/** Opens the zine in the editor and gives the page's picture table every photo's picture. */
export async function openWithPhotos(page, manifest, photos) {
  await page.evaluate(
    async ({ manifest, photos }) => {
      const hooks = window.__QZ_SHEETS__;
      await hooks.run({ a: "zine.open", manifest });
      await hooks.run({ a: "page.land", start: false });
      for (const [id, url] of Object.entries(photos)) {
        const blob = await (await fetch(url)).blob();
        // The store keeps the photo's file as intake would have.
        hooks.keepFile(id, blob);
        hooks.setPhotoImage(id, "f", await createImageBitmap(blob));
      }
    },
    { manifest, photos },
  );
}

const photoFixtures = path.join(root, "tests/fixtures/photos");

/** The current zine's Pictures entries, as the store would write them. */
export async function bank(page) {
  return (await page.evaluate(() => window.__QZ_VIEW__("manifest", { now: Date.now() }))).bank ?? [];
}

/**
 * Holds the page's clock: from then on the page's pauses (the checkpoint
 * after an action, the crop's settling, a glide's frames, the busy sign's
 * delay, a message's stay) wait for `advance`, and gestures are timed by it.
 */
export const holdClock = (page) => page.evaluate(() => window.__QZ_CLOCK__.hold());

/** Moves the held clock on by `ms`, running in order whatever falls due. */
export const advance = (page, ms) => page.evaluate((ms) => window.__QZ_CLOCK__.advance(ms), ms);

/** Moves the held clock past every pause the page takes after an action (the longest, the crop's settling, is 600 ms). */
export const pastPauses = (page) => advance(page, 1000);

/** Reads until `ok` holds or `ms` pass; answers the last reading either way. */
export async function waitFor(read, ok, ms = 8000) {
  const end = Date.now() + ms;
  let got = await read();
  while (!ok(got) && Date.now() < end) {
    await new Promise((r) => setTimeout(r, 50));
    got = await read();
  }
  return got;
}

/**
 * Drops photo fixtures on the window as a drag from outside the page would:
 * each [file, type, name] (the name defaults to the file's).
 */
export async function dropPhotos(page, files) {
  const list = files.map(([file, type, name = file]) => ({
    name,
    type,
    b64: fs.readFileSync(path.join(photoFixtures, file)).toString("base64"),
  }));
  await page.evaluate((files) => {
    const dt = new DataTransfer();
    for (const f of files) {
      const bytes = Uint8Array.from(atob(f.b64), (c) => c.charCodeAt(0));
      dt.items.add(new File([bytes], f.name, { type: f.type, lastModified: 1000 }));
    }
    window.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, bubbles: true, cancelable: true }));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, list);
}

/**
 * The program and browser one test file shares: started before its first
 * test, closed after its last. Answers a stand-in that reads through to
 * `start`'s answer once it is there.
 */
export function sharedApp(options) {
  let app = null;
  before(async () => {
    app = await start(options);
  });
  after(async () => {
    await app?.close();
  });
  return new Proxy({}, { get: (_, key) => app?.[key] });
}

/**
 * A temporary home whose user folders name `Fetched` as the Downloads
 * folder: {home, downloads, env}, env for `start`. The caller removes home.
 */
export function homeWithDownloads(prefix) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  const downloads = path.join(home, "Fetched");
  fs.mkdirSync(path.join(home, "config"), { recursive: true });
  fs.mkdirSync(downloads);
  fs.writeFileSync(path.join(home, "config/user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  return { home, downloads, env: { XDG_CONFIG_HOME: path.join(home, "config") } };
}

/** An engine view as the page sees it. */
export const view = (page, name, args = {}) => page.evaluate(([n, a]) => window.__QZ_VIEW__(n, a), [name, args]);

/** A zine folder with four photos, texts and a split frame on a landscape eight-page fold. */
export const drawnZineDir = path.join(root, "tests/fixtures/zines/drawn");

/** The first side's frames of the current zine's first sheet. */
export const sideFrames = async (page) => (await view(page, "manifest", { now: 0 })).docs[0].sides[0].frames;

/**
 * The drawn fixture zine (a landscape eight-page fold: four panels across,
 * two down) open in a new page of `app`, its clock held and past the
 * opening's pauses; `at(col, row, fx, fy)` is a client point in a cell, at
 * its centre unless given.
 */
export async function openDrawnZine(app) {
  const page = await app.newPage();
  const { manifest, photos } = zineWithPhotos(drawnZineDir);
  await openWithPhotos(page, manifest, photos);
  await holdClock(page);
  await pastPauses(page);
  const canvas = page.locator('.sheet[data-sheet="0"] canvas');
  await canvas.waitFor();
  const box = await canvas.boundingBox();
  const at = (col, row, fx = 0.5, fy = 0.5) => ({
    x: box.x + (box.width * (col + fx)) / 4,
    y: box.y + (box.height * (row + fy)) / 2,
  });
  return { page, box, at };
}
