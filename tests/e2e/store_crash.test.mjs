// Crash safety: a real `quirefold serve` with a page editing a zine, killed
// with SIGKILL at random moments (during saves too), then started again. The
// store must always open, no zine may be damaged, and at most the edits of
// the last quiet period (3 s on the store's clock) may be missing.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { chromium } from "playwright-core";
import { bank, dropPhotos, pageShown, serve, view, waitFor } from "./harness.mjs";
import { advance, hold, run, saved } from "./store_steps.mjs";

const ROUNDS = 30;

// A small seeded generator, so that a failing run can be repeated.
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Every zine folder of the store reads whole: both JSON files parse and every
// photo the manifest names is there.
function checkStore(store) {
  for (const zid of fs.readdirSync(store)) {
    if (zid.startsWith(".")) continue;
    const dir = path.join(store, zid);
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, "zine.json"), "utf8"));
    const card = JSON.parse(fs.readFileSync(path.join(dir, "card.json"), "utf8"));
    assert.equal(manifest.id, zid);
    assert.equal(typeof card.n, "string");
    for (const p of manifest.bank) assert.ok(fs.statSync(path.join(dir, "p", p.f)).size > 0, `${zid}/p/${p.f}`);
  }
}

// A photo in, and its adding over: the clock does not save while it runs.
async function addPhoto(page, file, type, name) {
  const before = (await bank(page)).length;
  await dropPhotos(page, [[file, type, name]]);
  await waitFor(() => bank(page), (b) => b.length > before);
  await page.waitForSelector(".busy", { state: "detached" });
}

const editNumber = (name) => Number(/^edit (\d+)$/.exec(name)?.[1] ?? -1);

test(`the store survives ${ROUNDS} kills of the host`, { timeout: 240000 }, async () => {
  const seed = Number(process.env.QF_CRASH_SEED ?? Date.now() % 100000);
  const rnd = random(seed);
  const store = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-crash-"));
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
  let zid = "";
  let edit = 0; // the last edit made
  let durable = -1; // every edit up to this one was seen saved
  try {
    for (let round = 0; round < ROUNDS; round++) {
      const { child, url } = await serve(store);
      const exited = new Promise((r) => child.once("exit", r));
      const context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
      try {
        const page = await context.newPage();
        await page.goto(url);
        await pageShown(page);
        await hold(page);
        if (round === 0) {
          await page.click(".start-a-zine");
          await page.click(".start-zine");
          await page.waitForSelector(".sheet-canvas");
          await addPhoto(page, "orient-1.jpg", "image/jpeg", "first.jpg");
        } else {
          checkStore(store);
          assert.equal(await page.evaluate((zid) => window.__QZ_STORE__.open(zid), zid), true, `round ${round}: opens`);
          const got = editNumber((await view(page, "store.zines"))[0].name);
          assert.ok(got >= durable && got <= edit, `round ${round} (seed ${seed}): edit ${got}, saved ${durable}, last ${edit}`);
          edit = got;
          durable = got;
        }
        // Edits with pauses of random length on the store's clock; some end
        // in a save that is seen through, the last may be cut off anywhere.
        const steps = 2 + Math.floor(rnd() * 4);
        for (let k = 0; k < steps; k++) {
          edit++;
          await run(page, { a: "zine.rename", name: `edit ${edit}` });
          if (rnd() < 0.3) await addPhoto(page, "orient-6.png", "image/png", `p${edit}.png`);
          await advance(page, Math.floor(rnd() * 5) * 1000);
          if (k < steps - 1 && rnd() < 0.5) {
            await advance(page, 4000);
            await saved(page);
            durable = edit;
          }
        }
        if (!zid) {
          await advance(page, 4000);
          await saved(page);
          durable = edit;
          zid = (await view(page, "store.zines"))[0].zid;
        } else {
          // Start a save and kill at once or a moment later, mid-write as likely as not.
          await advance(page, 4000);
          const wait = Math.floor(rnd() * 40);
          if (wait) await new Promise((r) => setTimeout(r, wait));
        }
      } finally {
        child.kill("SIGKILL");
        await exited;
        await context.close().catch(() => {});
      }
    }
    checkStore(store);
  } finally {
    await browser.close();
    fs.rmSync(store, { recursive: true, force: true });
  }
});
