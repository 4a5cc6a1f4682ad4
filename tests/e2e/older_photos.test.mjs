// Older project files carried each photo's bytes in the manifest as a data:
// URL. Opened in the window, those photos draw and their exact bytes go into
// the zine's folder in the store on its first save.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { drawnZineDir, pageShown, sharedApp } from "./harness.mjs";
import { advance, hold, saved, zidOf } from "./store_steps.mjs";

const app = sharedApp();

test("an older project's data: URL photos are kept byte for byte in the store", async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(drawnZineDir, "zine.json"), "utf8"));
  const bytes = {};
  for (const p of manifest.bank) {
    bytes[p.id] = fs.readFileSync(path.join(drawnZineDir, "p", p.f));
    p.data = `data:${p.type};base64,${bytes[p.id].toString("base64")}`;
    delete p.f;
  }
  const page = await app.newPage();
  await pageShown(page);
  await hold(page);
  await page.evaluate((text) => {
    const dt = new DataTransfer();
    dt.items.add(new File([text], "older.json", { type: "application/json" }));
    window.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, bubbles: true, cancelable: true }));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, JSON.stringify(manifest));
  await page.waitForFunction(() => window.__QZ_VIEW__("store.zines").length === 1);
  await advance(page, 4000);
  await saved(page);

  const dir = path.join(app.store, await zidOf(page));
  const stored = JSON.parse(fs.readFileSync(path.join(dir, "zine.json"), "utf8"));
  assert.equal(stored.bank.length, manifest.bank.length);
  for (const p of stored.bank) {
    assert.equal(p.data, undefined, "the manifest names the file instead of carrying the bytes");
    assert.deepEqual(fs.readFileSync(path.join(dir, "p", p.f)), bytes[p.id], p.id);
  }
  await page.close();
});
