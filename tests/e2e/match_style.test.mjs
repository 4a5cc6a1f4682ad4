// Match one style: a dropped batch is measured in the window, its looks are
// offered, near-duplicates are left out, and the chosen group goes in.
import assert from "node:assert/strict";
import { test } from "node:test";
import { bank, newZinePage, saidSoon, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();

// Twelve photos made in the page: eight warm scenes (two of them the same
// shot) and four cool ones, dropped on the window as files.
async function dropBatch(page) {
  await page.evaluate(async () => {
    const dt = new DataTransfer();
    for (let k = 0; k < 12; k++) {
      const warm = k < 8;
      const c = new OffscreenCanvas(240, 160);
      const g = c.getContext("2d");
      g.fillStyle = warm ? "#e8a060" : "#5078c8";
      g.fillRect(0, 0, 240, 160);
      // A scene of its own: blobs placed by the photo's number (the same for 0 and 1).
      const seed = k === 1 ? 0 : k;
      let h = seed * 7919 + 17;
      const next = (m) => {
        h = Math.imul(h ^ (h >>> 15), 2246822507) + 3266489909;
        h ^= h >>> 13;
        return (h >>> 0) % m;
      };
      for (let b = 0; b < 6; b++) {
        const x = next(240);
        const y = next(160);
        g.fillStyle = warm ? `rgb(${200 + b * 9}, ${90 + b * 12}, 40)` : `rgb(40, ${80 + b * 10}, ${170 + b * 12})`;
        g.beginPath();
        g.arc(x, y, 18 + b * 4, 0, Math.PI * 2);
        g.fill();
      }
      const blob = await c.convertToBlob({ type: "image/jpeg", quality: 0.9 });
      dt.items.add(new File([blob], `p${String(k).padStart(2, "0")}.jpg`, { type: "image/jpeg", lastModified: 1000 }));
    }
    window.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, bubbles: true, cancelable: true }));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
  });
}

test("a batch dropped with Match one style on opens the window, and its look's photos go in", async () => {
  const page = await newZinePage(app);
  await page.evaluate(async () => {
    const { run } = window.__QZ_SHEETS__;
    await run({ a: "settings.set", k: "am", v: "st" });
    await run({ a: "settings.set", k: "amr", v: false });
  });
  await dropBatch(page);
  await page.locator(".style-window").waitFor();
  await page.locator(".style-card").first().waitFor({ timeout: 20000 });
  const cards = await page.$$eval(".style-card strong", (els) => els.map((e) => e.textContent));
  assert.ok(cards.length >= 2, `looks found: ${cards}`);
  // The two copies of one shot: one of them is left out as a similar shot.
  const similar = await page.$$eval(".style-tile:has(.style-similar) img", (els) => els.map((e) => e.alt));
  assert.deepEqual(similar, ["p01.jpg"]);
  const button = await page.textContent(".style-add");
  const n = Number(/Add (\d+) photos? to Pictures/.exec(button)?.[1]);
  assert.ok(n >= 3, button);
  await page.click(".style-add");
  await saidSoon(page, new RegExp(`^Added ${n} photos · `));
  const added = await waitFor(
    () => bank(page),
    (b) => b.length === n,
    15000,
  );
  assert.equal(added.length, n);
  await page.close();
});

test("closing the window stops the measuring and adds nothing", async () => {
  const page = await newZinePage(app);
  await page.evaluate(async () => {
    const { run } = window.__QZ_SHEETS__;
    await run({ a: "settings.set", k: "am", v: "st" });
  });
  await dropBatch(page);
  await page.locator(".style-window").waitFor();
  await page.keyboard.press("Escape");
  assert.equal(await page.locator(".style-window").count(), 0);
  assert.equal((await bank(page)).length, 0);
  await page.close();
});
