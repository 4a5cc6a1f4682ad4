// "Export PDF" from a sheet's heading, through the Export window: the sheet drawn at the export
// resolution, laid out by the engine and saved into the export folder (the
// Downloads folder from the user's XDG folders, or the chosen one) under a
// free name, checked with pdfinfo.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { homeWithDownloads, openWithPhotos, start, zineWithPhotos } from "./harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const drawnDir = path.join(root, "tests/fixtures/zines/drawn");

let app;
let home;
let downloads;
before(async () => {
  let env;
  ({ home, downloads, env } = homeWithDownloads("quirefold-export-"));
  app = await start({ env });
});
after(async () => {
  await app?.close();
  if (home) fs.rmSync(home, { recursive: true, force: true });
});

async function openDrawn(page) {
  const { manifest, photos } = zineWithPhotos(drawnDir);
  await openWithPhotos(page, manifest, photos);
  await page.waitForSelector('.sheet[data-sheet="0"] .sheet-export');
}

function pdfInfo(file) {
  const text = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  return {
    pages: Number(text.match(/^Pages:\s+(\d+)/m)?.[1]),
    size: text.match(/^Page size:\s+([\d.]+ x [\d.]+) pts/m)?.[1],
  };
}

// Clicks the heading's button and answers the new toast's text (a toast
// still showing from an earlier export is marked so it does not count).
async function exportFromHeading(page) {
  await page.evaluate(() => document.querySelector(".toast")?.setAttribute("data-old", ""));
  await page.click('.sheet[data-sheet="0"] .sheet-export');
  await page.click(".export-window .export-pdf");
  const toast = await page.waitForSelector(".toast:not([data-old])", { timeout: 30000 });
  assert.equal(await toast.$eval("button", (b) => b.textContent), "Show in Files");
  return toast.$eval("span", (s) => s.textContent);
}

test("the heading's Export PDF saves into Downloads, then under a free name, as one A4 landscape page", async () => {
  const page = await app.newPage();
  await openDrawn(page);
  assert.equal(await exportFromHeading(page), "Saved Drawn.pdf to Fetched");
  const first = path.join(downloads, "Drawn.pdf");
  assert.deepEqual(pdfInfo(first), { pages: 1, size: "841.89 x 595.276" });
  assert.ok(fs.statSync(first).size > 20000, "the page carries its picture");

  assert.equal(await exportFromHeading(page), "Saved Drawn 2.pdf to Fetched");
  assert.ok(fs.existsSync(path.join(downloads, "Drawn 2.pdf")));
  assert.deepEqual(app.errors, []);
});

test("a chosen export folder is used instead, and asking each time shows the save panel there", async () => {
  const page = await app.newPage();
  await openDrawn(page);
  const chosen = path.join(home, "Out");
  fs.mkdirSync(chosen);
  await page.evaluate((dir) => window.__QZ_SHEETS__.run({ a: "settings.set", k: "exd", v: dir }), chosen);
  assert.equal(await exportFromHeading(page), "Saved Drawn.pdf to Out");
  assert.equal(pdfInfo(path.join(chosen, "Drawn.pdf")).pages, 1);

  await page.evaluate(async (dir) => {
    await window.__QZ_SHEETS__.run({ a: "settings.set", k: "exa", v: true });
    await window.QZ.qz("qz_test_queue", { panel: "save", answer: dir + "/Asked" });
  }, chosen);
  assert.equal(await exportFromHeading(page), "Saved Asked.pdf to Out");
  assert.equal(pdfInfo(path.join(chosen, "Asked.pdf")).pages, 1);
});
