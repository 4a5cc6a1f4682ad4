// Photos dropped on the window go into the current zine's Pictures with the
// camera's dates; a file that cannot be read is told while the others go in,
// and a photo dropped again is found already there.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import { start } from "./harness.mjs";

const photos = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../fixtures/photos");

let app;
before(async () => {
  app = await start();
});
after(async () => {
  await app?.close();
});

const bank = async (page) => (await page.evaluate(() => window.__QZ_VIEW__("manifest", { now: Date.now() }))).bank ?? [];

async function waitFor(read, ok, ms = 8000) {
  const end = Date.now() + ms;
  let got = await read();
  while (!ok(got) && Date.now() < end) {
    await new Promise((r) => setTimeout(r, 50));
    got = await read();
  }
  return got;
}

/** Drops fixture files on the window as a drag from outside the page would. */
async function drop(page, names) {
  const files = names.map((n) => ({ name: n, b64: fs.readFileSync(path.join(photos, n)).toString("base64") }));
  await page.evaluate((files) => {
    const dt = new DataTransfer();
    for (const f of files) {
      const bytes = Uint8Array.from(atob(f.b64), (c) => c.charCodeAt(0));
      dt.items.add(new File([bytes], f.name, { type: "image/jpeg", lastModified: 1000 }));
    }
    window.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, bubbles: true, cancelable: true }));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, files);
}

const toasts = (page) => page.$$eval(".toast", (els) => els.map((e) => e.textContent));

test("dropped photos go into Pictures with their camera dates; unreadable and repeated files are told", async () => {
  const page = await app.newPage();
  await page.click(".start-a-zine, .new-zine >> nth=0");
  await page.waitForSelector(".start-zine");
  await page.click(".start-zine");
  await page.waitForSelector(".sheet-canvas");

  await drop(page, ["orient-1.jpg", "empty.jpg", "bigendian.jpg"]);
  const got = await waitFor(() => bank(page), (b) => b.length === 2);
  const byName = Object.fromEntries(got.map((p) => [p.name, p]));
  assert.deepEqual(Object.keys(byName).sort(), ["bigendian.jpg", "orient-1.jpg"]);
  // The camera's wall-clock time, whatever zone it is read in.
  const near = (d, utc) => Math.abs(d - utc) <= 14 * 3600e3;
  assert.ok(near(byName["orient-1.jpg"].d, Date.UTC(2021, 5, 5, 14, 3, 21)), String(byName["orient-1.jpg"].d));
  assert.ok(near(byName["bigendian.jpg"].d, Date.UTC(2020, 1, 29, 23, 59, 58)), String(byName["bigendian.jpg"].d));
  for (const p of got) assert.match(p.t ?? "", /^data:image\//);
  const said = await waitFor(() => toasts(page), (t) => t.some((s) => s.includes("Could not read empty.jpg")));
  assert.ok(said.some((s) => s.includes("Could not read empty.jpg")), JSON.stringify(said));

  await drop(page, ["orient-1.jpg"]);
  const again = await waitFor(() => toasts(page), (t) => t.some((s) => /already/i.test(s)));
  assert.ok(again.some((s) => /already/i.test(s)), JSON.stringify(again));
  assert.equal((await bank(page)).length, 2);
  assert.deepEqual(app.errors, []);
});
