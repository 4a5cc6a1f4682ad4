// Pictures that declare more pixels than allowed are refused before they are
// decoded, each with the command line's words naming the file and its size,
// while the others still go in.
import assert from "node:assert/strict";
import { test } from "node:test";
import { bank, dropPhotos, newZinePage, saidSoon, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();

const refused = (name, size, mp) =>
  `Could not read ${name}: the picture is ${size} pixels (${mp} megapixels), more than the 250 megapixels allowed`;

test("pictures over the pixel limit are refused by their declared size, the others go in", async () => {
  const page = await newZinePage(app);
  await dropPhotos(page, [
    ["bomb.jpg", "image/jpeg"],
    ["bomb.png", "image/png"],
    ["bomb.webp", "image/webp"],
    ["bomb.heic", "image/heic"],
    ["orient-1.jpg", "image/jpeg"],
  ]);
  for (const text of [
    refused("bomb.jpg", "20000 × 20000", 400),
    refused("bomb.png", "20000 × 20000", 400),
    refused("bomb.webp", "16383 × 16383", "268.4"),
    refused("bomb.heic", "20000 × 20000", 400),
  ])
    await saidSoon(page, text, 20000);
  const got = await waitFor(() => bank(page), (b) => b.length === 1);
  assert.deepEqual(got.map((p) => p.name), ["orient-1.jpg"]);
  await page.close();
});
