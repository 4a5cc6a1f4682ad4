// A JPEG that ends inside its picture data is left out by the page, as
// `quirefold add` refuses it (cli/add_test.cpp): one rule on both sides.
import assert from "node:assert/strict";
import { test } from "node:test";
import { bank, dropPhotos, newZinePage, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();

test("a JPEG cut inside its picture is left out while the others go in", async () => {
  const page = await newZinePage(app);
  await dropPhotos(page, [["cut-scan.jpg", "image/jpeg"], ["orient-1.jpg", "image/jpeg"]]);
  const got = await waitFor(() => bank(page), (b) => b.some((p) => p.name === "orient-1.jpg"));
  assert.deepEqual(got.map((p) => p.name), ["orient-1.jpg"]);
  assert.deepEqual(app.errors, []);
});
