// Large photos dropped into Pictures get a preview of 2000 pixels on their
// longer side, made in the background; the picture table knows their
// natural, upright size; photos of 2000 pixels or less get none.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";
import { bank, newZinePage, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();
const fixtures = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../fixtures/photos");

// The camera block of a photo stored sideways (orientation 6: turn right to stand up).
function sidewaysBlock() {
  const jpeg = fs.readFileSync(path.join(fixtures, "orient-6.jpg"));
  for (let at = 2; at + 4 <= jpeg.length; ) {
    const len = jpeg.readUInt16BE(at + 2);
    if (jpeg[at + 1] === 0xe1) return jpeg.subarray(at, at + 2 + len).toString("base64");
    at += 2 + len;
  }
  throw new Error("orient-6.jpg has no camera block");
}

const cases = [
  // name, stored size, sideways?, natural size, preview size (none: null)
  ["wide.jpg", [2001, 1000], false, { w: 2001, h: 1000 }, { w: 2000, h: 1000 }],
  ["square.jpg", [2000, 2000], false, { w: 2000, h: 2000 }, null],
  ["sideways.jpg", [2400, 1600], true, { w: 1600, h: 2400 }, { w: 1333, h: 2000 }],
];

test("large photos get upright previews of 2000 pixels, others none", async () => {
  const page = await newZinePage(app);

  await page.evaluate(
    async ({ cases, block }) => {
      const exif = Uint8Array.from(atob(block), (c) => c.charCodeAt(0));
      const dt = new DataTransfer();
      for (const [name, [w, h], sideways] of cases) {
        const c = new OffscreenCanvas(w, h);
        const g = c.getContext("2d");
        g.fillStyle = "#c33";
        g.fillRect(0, 0, w, h);
        g.fillStyle = "#36c";
        g.fillRect(0, 0, w / 4, h);
        const jpeg = await c.convertToBlob({ type: "image/jpeg", quality: 0.8 });
        const parts = sideways ? [jpeg.slice(0, 2), exif, jpeg.slice(2)] : [jpeg];
        dt.items.add(new File(parts, name, { type: "image/jpeg", lastModified: 1000 }));
      }
      window.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, bubbles: true, cancelable: true }));
      window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
    },
    { cases, block: sidewaysBlock() },
  );

  const photos = await waitFor(() => bank(page), (b) => b.length === cases.length, 15000);
  const ids = Object.fromEntries(photos.map((p) => [p.name, p.id]));
  const sizes = () => page.evaluate(() => window.__QZ_PHOTO_SIZES__());
  const done = (s) => Object.values(ids).every((id) => s[id] && !s[id].previewPending && s[id].thumbnail);
  const got = await waitFor(sizes, done, 15000);
  for (const [name, , , full, preview] of cases) {
    const s = got[ids[name]];
    assert.ok(s, name);
    assert.deepEqual(s.full, full, name);
    assert.deepEqual(s.preview ?? null, preview, name);
    // The thumbnail stands the same way, 240 pixels on its longer side.
    assert.equal(Math.max(s.thumbnail.w, s.thumbnail.h), 240, name);
    assert.equal(s.thumbnail.w > s.thumbnail.h, full.w > full.h, name);
  }
  assert.deepEqual(app.errors, []);
});
