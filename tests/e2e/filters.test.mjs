// The Filters section and window, driven like a user: a look picked for the
// zine, a sheet or one photo turns the sheet's photos to black and white
// (the filtered copies come from the workers), the window's own undo, an own
// filter kept across a reload, and the exported PDF carrying the look.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  advance,
  drawnZineDir,
  holdClock,
  openWithPhotos,
  pageShown,
  saidSoon,
  sharedApp,
  view,
  waitFor,
  zineWithPhotos,
} from "./harness.mjs";

const sheetCanvas = '.sheet[data-sheet="0"] canvas';

const app = sharedApp();

async function openDrawn(page) {
  const { manifest, photos } = zineWithPhotos(drawnZineDir);
  await openWithPhotos(page, manifest, photos);
  await page.locator(".filters-section").waitFor();
}

// How colourful each of the sheet's eight cells is (4 across, 2 down): the
// mean of |r − g| + |g − b| over the cell's pixels, texts included.
function cellColour(page) {
  return page.$eval(sheetCanvas, (c) => {
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const sums = new Array(8).fill(0);
    const counts = new Array(8).fill(0);
    for (let y = 0; y < c.height; y++) {
      for (let x = 0; x < c.width; x++) {
        const i = (y * c.width + x) * 4;
        const cell = Math.min(1, Math.floor((2 * y) / c.height)) * 4 + Math.min(3, Math.floor((4 * x) / c.width));
        sums[cell] += Math.abs(d[i] - d[i + 1]) + Math.abs(d[i + 1] - d[i + 2]);
        counts[cell]++;
      }
    }
    return sums.map((s, i) => s / counts[i]);
  });
}

// The cells the fixture fills with coloured photos and no coloured text.
const PHOTO_CELLS = [3, 4, 6, 7];
const grey = (colour) => PHOTO_CELLS.every((i) => colour[i] < 6);
const colourful = (colour) => PHOTO_CELLS.every((i) => colour[i] > 20);

async function pickInWindow(page, name) {
  await page.locator(".look-card", { hasText: name }).locator(".look-pick").click();
}

const section = (page) => page.locator(".filters-section");

test("a look for the zine, then for the sheet, turns the sheet's photos grey once their copies arrive", async () => {
  const page = await app.newPage();
  await openDrawn(page);
  assert.ok(colourful(await cellColour(page)));
  assert.match(await section(page).innerText(), /No filter yet\. Pick one or more looks for every photo in this zine\./);

  await section(page).getByRole("button", { name: "Choose filters…" }).click();
  await page.locator(".filters-window").waitFor();
  await pickInWindow(page, "Kodak Tri-X 400");
  await page.getByRole("button", { name: "Apply to zine" }).click();
  const after = await waitFor(() => cellColour(page), grey, 20000);
  assert.ok(grey(after), `still coloured: ${after}`);
  assert.match(await section(page).innerText(), /Kodak Tri-X 400 · 100 %[\s\S]*Applied to every photo in this zine\./);

  // The sheet's own look replaces the zine's there: a colour look brings colour back.
  await section(page).getByRole("button", { name: "Sheet", exact: true }).click();
  await section(page).getByRole("button", { name: "Choose filters…" }).click();
  await pickInWindow(page, "Fujichrome Velvia 50");
  await page.getByRole("button", { name: "Apply to sheet" }).click();
  const vivid = await waitFor(() => cellColour(page), colourful, 20000);
  assert.ok(colourful(vivid), `still grey: ${vivid}`);
  await section(page).getByRole("button", { name: "Zine", exact: true }).click();
  assert.match(await section(page).innerText(), /1 sheet has its own filter setting\./);
  assert.deepEqual(app.errors, []);
});

test("one photo's own look changes that photo alone, and Use sheet filters takes it away", async () => {
  const page = await app.newPage();
  await openDrawn(page);
  const canvas = page.locator(sheetCanvas);
  const box = await canvas.boundingBox();
  // Cell 3 (top right) holds dots.webp.
  await page.mouse.click(box.x + box.width * 0.875, box.y + box.height * 0.4);
  await section(page).getByRole("button", { name: "Photo", exact: true }).waitFor();
  // The selection's marks are coloured too: the photo counts as grey when it has lost most of its colour.
  const before = await cellColour(page);
  await section(page).getByRole("button", { name: "Filter this photo…" }).click();
  await pickInWindow(page, "Ilford HP5 Plus");
  await page.getByRole("button", { name: "Apply to photo" }).click();
  const lost = (c) => c[3] < before[3] / 4;
  const one = await waitFor(() => cellColour(page), lost, 20000);
  assert.ok(lost(one) && one[4] > 20 && one[7] > 20, `before: ${before}; after: ${one}`);

  await section(page).getByRole("button", { name: "Use sheet filters" }).click();
  const back = await waitFor(() => cellColour(page), (c) => c[3] > before[3] * 0.8, 20000);
  assert.ok(back[3] > before[3] * 0.8, `before: ${before}; after: ${back}`);
});

test("the window's own undo steps its stack back and forth", async () => {
  const page = await app.newPage();
  await openDrawn(page);
  await section(page).getByRole("button", { name: "Choose filters…" }).click();
  await page.locator(".filters-window").waitFor();
  const rows = () => page.locator(".stack-row .stack-name").allInnerTexts();
  // A change is kept as a step a quarter of a second after the click.
  await holdClock(page);
  await pickInWindow(page, "Kodak Portra 400");
  await advance(page, 300);
  await pickInWindow(page, "Kodak Gold 200");
  await advance(page, 300);
  assert.deepEqual(await waitFor(rows, (r) => r[0] === "Kodak Gold 200"), ["Kodak Gold 200"]);

  await page.locator(".filters-window").press("Control+z");
  await saidSoon(page, "Undone: filter change");
  assert.deepEqual(await waitFor(rows, (r) => r[0] === "Kodak Portra 400"), ["Kodak Portra 400"]);
  await page.locator(".filters-window").press("Control+z");
  assert.deepEqual(await waitFor(rows, (r) => r.length === 0), []);
  await page.locator(".filters-window").press("Control+z");
  await saidSoon(page, "Nothing to undo in this window");
  await page.locator(".filters-window").press("Control+Shift+z");
  await saidSoon(page, "Redone: filter change");
  assert.deepEqual(await waitFor(rows, (r) => r.length === 1), ["Kodak Portra 400"]);

  // Cancel leaves the zine as it was.
  await page.getByRole("button", { name: "Cancel" }).click();
  assert.equal((await view(page, "manifest", { now: 0 })).fx, undefined);
});

test("a preset saved as an own filter is found again after a reload", async () => {
  const page = await app.newPage();
  await openDrawn(page);
  await section(page).getByRole("button", { name: "Choose filters…" }).click();
  const tri = page.locator(".look-card", { hasText: "Kodak Tri-X 400" });
  await tri.getByRole("button", { name: "Edit" }).click();
  await page.locator(".look-editor").waitFor();
  await page.getByRole("button", { name: "Save as new filter" }).click();
  await saidSoon(page, "Saved “Kodak Tri-X 400 (mine)” to My filters");
  await page.getByRole("button", { name: "‹ Back" }).click();
  const mine = () => page.locator(".look-cards [aria-label='My filters'] .look-name").allInnerTexts();
  assert.deepEqual(await mine(), ["Kodak Tri-X 400 (mine)", "New filter"]);

  await page.reload();
  await pageShown(page);
  await openDrawn(page);
  await section(page).getByRole("button", { name: "Choose filters…" }).click();
  await page.locator(".filters-window").waitFor();
  assert.deepEqual(await mine(), ["Kodak Tri-X 400 (mine)", "New filter"]);
});

// The PDF's only page as RGB pixels, through poppler.
function pdfPixels(file) {
  const out = execFileSync("pdftoppm", ["-r", "24", "-singlefile", file], { maxBuffer: 64 << 20 });
  const text = out.subarray(0, 40).toString("latin1");
  const m = text.match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  assert.ok(m, "pdftoppm wrote a PPM");
  return { w: Number(m[1]), h: Number(m[2]), rgb: out.subarray(m[0].length) };
}

function pdfCellColour({ w, h, rgb }, cell) {
  const col = cell % 4;
  const row = Math.floor(cell / 4);
  let sum = 0;
  let n = 0;
  for (let y = Math.floor((row * h) / 2); y < ((row + 1) * h) / 2; y++) {
    for (let x = Math.floor((col * w) / 4); x < ((col + 1) * w) / 4; x++) {
      const i = (y * w + x) * 3;
      sum += Math.abs(rgb[i] - rgb[i + 1]) + Math.abs(rgb[i + 1] - rgb[i + 2]);
      n++;
    }
  }
  return sum / n;
}

test("the exported PDF carries the zine's look", async (t) => {
  const page = await app.newPage();
  await openDrawn(page);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-filters-"));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  await page.evaluate((dir) => window.__QZ_SHEETS__.run({ a: "settings.set", k: "exd", v: dir }), folder);
  await section(page).getByRole("button", { name: "Choose filters…" }).click();
  await pickInWindow(page, "Kodak Tri-X 400");
  await page.getByRole("button", { name: "Apply to zine" }).click();
  await page.click('.sheet[data-sheet="0"] .sheet-export');
  await page.click(".export-window .export-pdf");
  await saidSoon(page, /^Saved .*\.pdf to /, 30000);
  const file = fs.readdirSync(folder).find((n) => n.endsWith(".pdf"));
  const pixels = pdfPixels(path.join(folder, file));
  for (const cell of PHOTO_CELLS) assert.ok(pdfCellColour(pixels, cell) < 6, `cell ${cell} is coloured in the PDF`);
  assert.deepEqual(app.errors, []);
});
