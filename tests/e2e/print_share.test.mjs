// Printing and sharing from a browser (serve mode), where no host dialog can
// reach the user: Print hands the browser's print the PDF, Share and the
// Share… menu item offer it as a download, and the duplex test page prints
// its two sides. Each document is read back with poppler's pdfinfo.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { drawnZineDir, openWithPhotos, sharedApp, zineWithPhotos } from "./harness.mjs";

const app = sharedApp();
let dir;
before(() => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-print-share-"));
});
after(() => fs.rmSync(dir, { recursive: true, force: true }));

function pdfInfo(file) {
  const text = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  return { pages: Number(text.match(/^Pages:\s+(\d+)/m)?.[1]), size: text.match(/^Page size:\s+([\d.]+ x [\d.]+) pts/m)?.[1] };
}

// Every frame the page prints from says so, whatever document it holds.
function notePrints() {
  window.print = () => {
    window.top.__QZ_PRINTED__ = (window.top.__QZ_PRINTED__ ?? 0) + 1;
  };
}

async function drawnZine() {
  const page = await app.newPage((p) => p.addInitScript(notePrints));
  const { manifest, photos } = zineWithPhotos(drawnZineDir);
  await openWithPhotos(page, manifest, photos);
  return page;
}

// The document the browser's print was handed, written to a file.
async function printed(page, name) {
  await page.waitForFunction(() => window.__QZ_PRINTED__ > 0 && document.querySelector(".print-frame"));
  const b64 = await page.$eval(".print-frame", async (f) => {
    const bytes = new Uint8Array(await (await fetch(f.src)).arrayBuffer());
    let s = "";
    for (const b of bytes) s += String.fromCharCode(b);
    return btoa(s);
  });
  const file = path.join(dir, name);
  fs.writeFileSync(file, Buffer.from(b64, "base64"));
  return file;
}

test("Print opens the browser's print of the zine's PDF", async () => {
  const page = await drawnZine();
  await page.click(".export-button");
  await page.click(".export-window .print-pdf");
  const file = await printed(page, "print.pdf");
  assert.deepEqual(pdfInfo(file), { pages: 1, size: "841.89 x 595.276" });
  await page.waitForSelector(".export-window", { state: "detached" });
  assert.deepEqual(app.errors, []);
});

test("Share… from the menu offers the zine's PDF as a download and leaves the window open", async () => {
  const page = await drawnZine();
  const offered = page.waitForEvent("download");
  await page.evaluate(() => window.dispatchEvent(new CustomEvent("qz-menu", { detail: "share" })));
  const download = await offered;
  assert.equal(download.suggestedFilename(), "Drawn.pdf");
  const file = path.join(dir, "shared.pdf");
  await download.saveAs(file);
  assert.equal(pdfInfo(file).pages, 1);
  assert.equal(await page.isVisible(".export-window"), true);
  assert.deepEqual(app.errors, []);
});

test("the duplex test page prints two sides", async () => {
  const page = await drawnZine();
  await page.click(".export-button");
  await page.click(".export-window .duplex-page");
  const file = await printed(page, "duplex.pdf");
  assert.deepEqual(pdfInfo(file), { pages: 2, size: "841.89 x 595.276" });
  assert.deepEqual(app.errors, []);
});
