// HEIF pictures, TIFF pages and PDF pages dropped on the window become one
// photo each, named after their file and sized as they were drawn.
import assert from "node:assert/strict";
import { test } from "node:test";
import { bank, dropPhotos, newZinePage, said, saidSoon, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();

// The photo's size as its thumbnail shows it (thumbnails are at most 240 pixels).
const thumbSize = (page, url) =>
  page.evaluate(async (url) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    return [img.naturalWidth, img.naturalHeight];
  }, url);


// The first Deflate page is stored 3 × 2 and turned a quarter (orientation 6).
// A6 pages (297.64 × 419.53 points), drawn at 833 × 1175, as thumbnails; the
// third page is turned a quarter by the file.
const A6 = [170, 240];

const cases = [
  { drop: [["two-images.heic", "image/heic"]], photos: [["two-images 1.jpg", 16, 8], ["two-images 2.jpg", 16, 8]] },
  { drop: [["two-pages-deflate.tif", "image/tiff"]], photos: [["two-pages-deflate p1.png", 2, 3], ["two-pages-deflate p2.png", 2, 4]] },
  { drop: [["orient-6.heic", ""]], photos: [["orient-6.jpg", null, null]] },
  {
    drop: [["three-pages.pdf", "application/pdf"]],
    photos: [
      ["three-pages p1.jpg", ...A6],
      ["three-pages p2.jpg", ...A6],
      ["three-pages p3.jpg", ...A6.toReversed()],
    ],
  },
];

for (const c of cases) {
  test(`${c.drop[0][0]} becomes ${c.photos.length} photo(s)`, async () => {
    const page = await newZinePage(app);
    await dropPhotos(page, c.drop);
    const got = await waitFor(() => bank(page), (b) => b.length >= c.photos.length, 20000);
    assert.deepEqual(
      got.map((p) => p.name),
      c.photos.map((p) => p[0]),
      JSON.stringify(await said(page)),
    );
    for (const [k, p] of got.entries()) {
      const [, w, h] = c.photos[k];
      assert.match(p.t ?? "", /^data:image\//);
      if (w !== null) assert.deepEqual(await thumbSize(page, p.t), [w, h], p.name);
      // Converted files carry neither camera data nor a file time.
      assert.ok(!p.d, `${p.name} is dated ${p.d}`);
    }
    assert.deepEqual(app.errors, []);
    await page.close();
  });
}

test("a PDF that cannot be read is told while the TIFF after it still goes in", async () => {
  const page = await newZinePage(app);
  await dropPhotos(page, [["notes.jpg", "application/pdf", "broken.pdf"], ["two-pages.tif", "image/tiff"]]);
  const got = await waitFor(() => bank(page), (b) => b.length >= 2, 20000);
  assert.deepEqual(got.map((p) => p.name), ["two-pages p1.png", "two-pages p2.png"]);
  await saidSoon(page, /^Could not read broken\.pdf: /, 20000);
  assert.deepEqual(app.errors, []);
  await page.close();
});
