// The Export window over a real zine: a setting changed in the window is
// kept and used, Export PDF writes every sheet into the export folder with a
// confirmation that offers Show in Files, the proofs and lines say what will
// print, and Save .zine writes a copy that reads again.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { drawnZineDir, homeWithDownloads, openWithPhotos, root, saidSoon, start, view, waitFor, zineWithPhotos } from "./harness.mjs";

let app;
let home;
let downloads;
before(async () => {
  let env;
  ({ home, downloads, env } = homeWithDownloads("quirefold-export-window-"));
  app = await start({ env });
});
after(async () => {
  await app?.close();
  if (home) fs.rmSync(home, { recursive: true, force: true });
});

function pdfInfo(file) {
  const text = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  return { pages: Number(text.match(/^Pages:\s+(\d+)/m)?.[1]), size: text.match(/^Page size:\s+([\d.]+ x [\d.]+) pts/m)?.[1] };
}

async function openTwoSheets(page) {
  const { manifest, photos } = zineWithPhotos(drawnZineDir);
  await openWithPhotos(page, manifest, photos);
  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "sheet.add" }));
  await waitFor(() => view(page, "editor"), (e) => e.sheets.length === 2);
}

const proofsDrawn = (page) =>
  page.$$eval(".export-window .proof canvas", (cs) => cs.map((c) => c.width > 0));

test("the Export window exports every sheet at the quality chosen in it, and says where the file went", async () => {
  const page = await app.newPage();
  await openTwoSheets(page);
  await page.click(".export-button");
  await page.waitForSelector(".export-window");
  assert.equal(await page.$eval("#exp-scope", (s) => s.value), "all");
  assert.deepEqual(
    await page.$$eval(".export-window .proof figcaption", (f) => f.map((e) => e.firstChild.textContent)),
    ["Sheet 1 · A4 · 297 × 210 mm", "Sheet 2 · A4 · 297 × 210 mm"],
  );
  // The proofs in view are drawn, the legend and the Print button say what will print.
  assert.equal((await waitFor(() => proofsDrawn(page), (d) => d[0] === true))[0], true);
  assert.equal(await page.textContent(".export-window .print-pdf"), "Print on A4…");
  assert.match(await page.textContent(".export-window .export-info"), /^Off: printed edge to edge at full size/);
  assert.match(await page.textContent(".export-window .preflight"), /^Preflight:/);

  await page.selectOption("#exp-dpi", "100");
  assert.equal((await view(page, "settings", { full: true })).dpi, 100);
  await page.click("#exp-mgon");
  await waitFor(() => page.textContent(".export-window .export-info"), (t) => t.startsWith("Prints at"));

  await page.click(".export-window .export-pdf");
  await saidSoon(page, "Saved Drawn.pdf to Fetched");
  assert.equal(await page.$eval(".toast button", (b) => b.textContent), "Show in Files");
  await page.waitForSelector(".export-window", { state: "detached" });
  const file = path.join(downloads, "Drawn.pdf");
  assert.deepEqual(pdfInfo(file), { pages: 2, size: "841.89 x 595.276" });
  // 100 dpi: each page's picture is 1169 pixels wide.
  const images = execFileSync("pdfimages", ["-list", file], { encoding: "utf8" });
  assert.match(images, /^\s+1\s+0 image\s+1169\s+827 /m);
  assert.deepEqual(app.errors, []);
});

test("This sheet exports only the chosen one, under its name", async () => {
  const page = await app.newPage();
  await openTwoSheets(page);
  await page.click('.sheet[data-sheet="1"] .sheet-export');
  await page.waitForSelector(".export-window");
  assert.equal(await page.$eval("#exp-scope", (s) => s.value), "one");
  assert.equal(await page.$eval("#exp-sheet", (s) => s.value), "1");
  assert.equal(await page.$$eval(".export-window .proof", (p) => p.length), 1);
  const name = (await view(page, "editor")).sheets[1].name;
  await page.click(".export-window .export-pdf");
  await saidSoon(page, `Saved ${name}.pdf to Fetched`);
  assert.equal(pdfInfo(path.join(downloads, `${name}.pdf`)).pages, 1);
});

test("Save .zine writes a copy into the export folder that reads again", async () => {
  const page = await app.newPage();
  await openTwoSheets(page);
  await page.click(".export-button");
  await page.click(".export-window .save-zine");
  await saidSoon(page, "Saved Drawn.zine to Fetched");
  const file = path.join(downloads, "Drawn.zine");
  const info = JSON.parse(
    execFileSync(path.join(root, "build/native/host/quirefold"), ["info", file, "--json"], { encoding: "utf8" }),
  );
  assert.equal(info.sheets.length, 2);
  // The window stays for the next action.
  assert.ok(await page.$(".export-window"));
});
