// Photos dropped on the window go into the current zine's Pictures with the
// camera's dates; a picture that does not decode is left out without a word
// while the others go in, and a photo dropped again is found already there.
import assert from "node:assert/strict";
import { test } from "node:test";
import { bank, dropPhotos, newZinePage, said, saidSoon, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();


test("dropped photos go into Pictures with their camera dates; undecodable ones stay silent, repeated ones are told", async () => {
  const page = await newZinePage(app);

  await dropPhotos(page, [["orient-1.jpg", "image/jpeg"], ["empty.jpg", "image/jpeg"], ["bigendian.jpg", "image/jpeg"]]);
  const got = await waitFor(() => bank(page), (b) => b.length === 2);
  const byName = Object.fromEntries(got.map((p) => [p.name, p]));
  assert.deepEqual(Object.keys(byName).sort(), ["bigendian.jpg", "orient-1.jpg"]);
  // The camera's wall-clock time, whatever zone it is read in.
  const near = (d, utc) => Math.abs(d - utc) <= 14 * 3600e3;
  assert.ok(near(byName["orient-1.jpg"].d, Date.UTC(2021, 5, 5, 14, 3, 21)), String(byName["orient-1.jpg"].d));
  assert.ok(near(byName["bigendian.jpg"].d, Date.UTC(2020, 1, 29, 23, 59, 58)), String(byName["bigendian.jpg"].d));
  for (const p of got) assert.match(p.t ?? "", /^data:image\//);
  // Its message would have come before the others went in.
  assert.deepEqual((await said(page)).filter((s) => s.includes("empty.jpg")), []);

  await dropPhotos(page, [["orient-1.jpg", "image/jpeg"]]);
  await saidSoon(page, /already/i);
  assert.equal((await bank(page)).length, 2);
  assert.deepEqual(app.errors, []);
});

test("with no background encoder the page makes the thumbnails itself", async () => {
  const page = await newZinePage(app, (p) =>
    p.route("**/encoder_worker.js", (route) =>
      route.fulfill({ status: 200, contentType: "text/javascript", body: "throw new Error('no worker here');" }),
    ),
  );
  await dropPhotos(page, [["orient-6.jpg", "image/jpeg"], ["orient-1.jpg", "image/jpeg"]]);
  const got = await waitFor(() => bank(page), (b) => b.length === 2);
  assert.deepEqual(got.map((p) => p.name).sort(), ["orient-1.jpg", "orient-6.jpg"]);
  for (const p of got) assert.match(p.t ?? "", /^data:image\/jpeg/);
  assert.deepEqual((await said(page)).filter((s) => s.includes("Could not read")), []);
});
