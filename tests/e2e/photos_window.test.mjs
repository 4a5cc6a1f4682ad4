// The photo window over a Pictures folder made here: a trip found by its
// dates and its place name, three photos picked and added to Pictures, and a
// new zine started from photos, named after the trip.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, test } from "node:test";
import { bank, newZinePage, root, sharedApp, view, waitFor } from "./harness.mjs";

const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-photos-"));
const pictures = path.join(dir, "Pictures");
const source = path.join(root, "tests/fixtures/photos/orient-1.jpg");

// Degrees as EXIF writes them: degrees, minutes and seconds as fractions.
const dms = (v) => {
  const a = Math.abs(v);
  const d = Math.floor(a);
  const m = Math.floor((a - d) * 60);
  const s = Math.round(((a - d) * 60 - m) * 60 * 100);
  return `${d}/1 ${m}/1 ${s}/100`;
};

function photo(rel, taken, at) {
  const file = path.join(pictures, rel);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.copyFileSync(source, file);
  const set = [`-Mset Exif.Photo.DateTimeOriginal ${taken}`];
  if (at) {
    set.push(`-Mset Exif.GPSInfo.GPSLatitudeRef ${at[0] < 0 ? "S" : "N"}`);
    set.push(`-Mset Exif.GPSInfo.GPSLatitude ${dms(at[0])}`);
    set.push(`-Mset Exif.GPSInfo.GPSLongitudeRef ${at[1] < 0 ? "W" : "E"}`);
    set.push(`-Mset Exif.GPSInfo.GPSLongitude ${dms(at[1])}`);
  }
  execFileSync("exiv2", [...set, file]);
}

const PARIS = [48.8566, 2.3522];
const LISBON = [38.7167, -9.1333];
for (const d of [1, 3, 5, 7, 9, 11]) photo(`home-${d}.jpg`, `2025:04:${String(d).padStart(2, "0")} 09:00:00`, PARIS);
for (const [i, d] of [[1, 1], [2, 1], [3, 2], [4, 3]]) photo(`Lisbon/l${i}.jpg`, `2025:05:0${d} 1${i}:00:00`, LISBON);
photo("Porto/p1.jpg", "2024:08:10 12:00:00", null);

const app = sharedApp({ env: { XDG_PICTURES_DIR: pictures, XDG_CACHE_HOME: path.join(dir, "cache") } });
after(() => fs.rmSync(dir, { recursive: true, force: true }));

async function openWindow(page, button) {
  await page.click(button);
  await page.waitForSelector(".photos-window[data-photos=ready]", { timeout: 30000 });
}

const tiles = (page) => page.$$eval(".photos-tile", (t) => t.map((e) => e.dataset.photo));
const heading = (page) => page.$eval(".photos-title", (e) => e.textContent);

test("a trip found by its dates and a place found by name; three photos picked go into Pictures", async () => {
  const page = await newZinePage(app);
  await openWindow(page, ".pictures-from-photos");
  assert.equal((await tiles(page)).length, 11);

  await page.click("[data-year='2025']");
  await page.click("[data-month='5']");
  await waitFor(() => tiles(page), (t) => t.length === 4);
  const trip = page.locator(".view.trip");
  assert.equal(await trip.count(), 1);
  await waitFor(() => trip.textContent(), (t) => t.includes("Lisbon"), 30000);
  await trip.click();
  assert.match(await heading(page), /^Lisbon · /);

  await page.fill(".photos-search", "lisb");
  await page.press(".photos-search", "Enter");
  await waitFor(() => heading(page), (t) => t === "Near Lisbon");
  assert.equal((await tiles(page)).length, 4);

  const shown = await tiles(page);
  for (const id of shown.slice(0, 3)) await page.click(`.photos-tile[data-photo='${id}']`);
  assert.equal(await page.textContent(".photos-add"), "Add 3 to Pictures");
  await page.click(".photos-add");
  const got = await waitFor(() => bank(page), (b) => b.length === 3, 30000);
  assert.ok(got.every((p) => /^l\d\.jpg$/.test(p.name)), JSON.stringify(got.map((p) => p.name)));
  assert.equal(await page.locator(".photos-window").count(), 0);
  assert.deepEqual(app.errors, []);
});

test("a new zine started from photos takes them, and the trip's name", async () => {
  const page = await app.newPage();
  await page.click(".start-a-zine");
  await openWindow(page, ".start-from-photos");
  const trip = page.locator(".view.trip");
  await waitFor(() => trip.textContent(), (t) => t.includes("Lisbon"), 30000);
  await trip.click();
  await page.click(".photos-day >> nth=0 >> button.link");
  assert.equal(await page.textContent(".photos-add"), "Start zine with 1");
  await page.click(".photos-add");
  await page.waitForSelector(".sheet-canvas");
  await waitFor(() => bank(page), (b) => b.length === 1, 30000);
  const manifest = await view(page, "manifest", { now: 0 });
  assert.equal(manifest.docs?.[0]?.name ?? manifest.name, "Lisbon");
  assert.deepEqual(app.errors, []);
});
