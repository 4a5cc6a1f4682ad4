// The markup editor: a stroke drawn with the pointer, taken back and brought
// again with its own undo and redo, kept as one step on Done, and exported
// into the PDF where its page prints.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  drawnZineDir,
  homeWithDownloads,
  newZinePage,
  openWithPhotos,
  start,
  view,
  waitFor,
  zineWithPhotos,
} from "./harness.mjs";

let app;
let home;
let downloads;
before(async () => {
  let env;
  ({ home, downloads, env } = homeWithDownloads("quirefold-markup-"));
  app = await start({ env });
});
after(async () => {
  await app?.close();
  if (home) fs.rmSync(home, { recursive: true, force: true });
});

const strokesOnPage = async (page) => {
  const m = await view(page, "markup");
  const side = (await view(page, "manifest", { now: 0 })).docs[m.sheet].sides[m.side];
  return side.ink?.[String(m.panel)]?.l ?? [];
};

// Pixels of a red like #E5472F in an RGB picture.
function reds(rgb, w, x0 = 0, x1 = w) {
  let n = 0;
  for (let i = 0; i < rgb.length; i += 3) {
    const x = (i / 3) % w;
    if (x < x0 || x >= x1) continue;
    if (rgb[i] > 190 && rgb[i + 1] > 40 && rgb[i + 1] < 110 && rgb[i + 2] < 90) n++;
  }
  return n;
}

test("a stroke drawn in the markup editor, undone, redone and exported prints in the PDF", async () => {
  const page = await newZinePage(app);
  await page.click('.sheet[data-sheet="0"] .sheet-markup');
  await page.waitForSelector(".markup-window .markup-surface");
  await page.click('.markup-colour[aria-label="#E5472F"]');
  await page.locator(".markup-tools > .markup-size input").fill("40");
  assert.deepEqual((await view(page, "markup")).tool, { k: "pen", c: "#E5472F", w: 40, er: "px", ew: 20 });

  const surface = page.locator(".markup-surface");
  const box = await surface.boundingBox();
  await page.mouse.move(box.x + box.width * 0.2, box.y + box.height * 0.5);
  await page.mouse.down();
  for (let i = 1; i <= 6; i++) await page.mouse.move(box.x + box.width * (0.2 + 0.1 * i), box.y + box.height * 0.5);
  await page.mouse.up();
  await page.waitForFunction(() => window.__QZ_VIEW__("markup").undo);
  const [stroke] = await strokesOnPage(page);
  assert.equal(stroke.k, "pen");
  assert.equal(stroke.c, "#E5472F");
  assert.equal(stroke.w, 0.1);
  assert.deepEqual(stroke.p[0], [0.2, 0.5, 1]);
  // The surface shows it at the next frame: the engine's layer over the page.
  await page.waitForFunction(() => {
    const c = document.querySelector(".markup-surface");
    const [r, g, b] = c.getContext("2d").getImageData(c.width / 2, c.height / 2, 1, 1).data;
    return r > 190 && g < 110 && b < 90;
  });

  await page.click('.markup-top button[title="Undo"]');
  assert.deepEqual(await strokesOnPage(page), []);
  assert.equal((await view(page, "manifest", { now: 0 })).docs[0].sides[0].ink, undefined);
  await page.click('.markup-top button[title="Redo"]');
  assert.equal((await strokesOnPage(page)).length, 1);

  await page.click(".markup-top button.primary");
  await page.waitForSelector(".markup-window", { state: "detached" });
  assert.equal(await view(page, "markup"), null);

  await page.click('.sheet[data-sheet="0"] .sheet-export');
  await page.click(".export-window .export-pdf");
  const savedPdf = () => fs.readdirSync(downloads).find((f) => f.endsWith(".pdf"));
  const pdf = await waitFor(savedPdf, Boolean, 30000);
  assert.ok(pdf, "the PDF is saved");
  const ppm = execFileSync("pdftoppm", ["-r", "40", "-singlefile", path.join(downloads, pdf)]);
  // A binary PPM: "P6\n<w> <h>\n255\n" then the pixels.
  const head = ppm.subarray(0, 40).toString("latin1").match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const w = Number(head[1]);
  const rgb = ppm.subarray(head[0].length);
  // The stroke prints within its page's column of the sheet and nowhere else.
  const m = (await view(page, "pages"))[0];
  const sheet = (await view(page, "manifest", { now: 0 })).docs[m.sheet];
  const cols = (await view(page, "catalogue")).folds.find((f) => f.id === sheet.f).v[sheet.vi].c;
  // (give or take the printer margins the export may fit the sheet into)
  const x0 = ((m.panel % cols) * w) / cols;
  const inPanel = reds(rgb, w, x0 - w / 20, x0 + w / cols + w / 20);
  assert.ok(inPanel > 40, `the stroke is in the PDF (${inPanel} red pixels)`);
  assert.equal(reds(rgb, w), inPanel);
  assert.deepEqual(app.errors, []);
});

// A two-pixel PNG of #3255A4, as an older zine's markup picture.
const BLUE_PNG =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGMwCl3yH4QZYAwASI4Iqf8dLX8AAAAASUVORK5CYII=";

// Whether the canvas pixel at fractions (fx, fy) is that blue.
const blueAt = (page, selector, fx, fy) =>
  page.$eval(
    selector,
    (c, [fx, fy]) => {
      const [r, g, b] = c.getContext("2d").getImageData(Math.floor(c.width * fx), Math.floor(c.height * fy), 1, 1).data;
      return Math.abs(r - 0x32) < 20 && Math.abs(g - 0x55) < 20 && Math.abs(b - 0xa4) < 20;
    },
    [fx, fy],
  );

test("an older zine's markup picture shows on its page and the eraser rubs it out, never the photo", async () => {
  const page = await app.newPage();
  const { manifest, photos } = zineWithPhotos(drawnZineDir);
  manifest.docs[0].sides[0].ink = { 0: { l: [], m: "im1" } };
  manifest.mk = { im1: { png: BLUE_PNG, d: "", k: "paper", w: 2 } };
  await openWithPhotos(page, manifest, photos);
  const sheet = '.sheet[data-sheet="0"] canvas';
  // Panel 0, the top-left cell, prints upside down; its picture covers all of it.
  await waitFor(() => blueAt(page, sheet, 0.05, 0.1), Boolean);
  assert.ok(await blueAt(page, sheet, 0.2, 0.4));
  assert.ok(!(await blueAt(page, sheet, 0.3, 0.75)), "other pages are left alone");

  const box = await page.locator(sheet).boundingBox();
  // Its photo selected (a text lies over the cell's middle), the heading's button opens on it.
  for (const [fx, fy] of [[0.5, 0.5], [0.2, 0.8], [0.8, 0.2], [0.2, 0.2], [0.8, 0.8]]) {
    await page.mouse.click(box.x + (box.width * fx) / 4, box.y + (box.height * fy) / 2);
    if ((await view(page, "selection")).selection?.panel === 0) break;
  }
  await page.click('.sheet[data-sheet="0"] .sheet-markup');
  await page.waitForSelector(".markup-window .markup-surface");
  assert.equal((await view(page, "markup")).panel, 0);
  await waitFor(() => blueAt(page, ".markup-surface", 0.5, 0.5), Boolean);
  await page.click('.markup-tool[title="Eraser"]');
  await page.locator(".markup-eraser").waitFor({ state: "detached" });
  const surface = await page.locator(".markup-surface").boundingBox();
  await page.mouse.move(surface.x + surface.width * 0.1, surface.y + surface.height * 0.5);
  await page.mouse.down();
  await page.mouse.move(surface.x + surface.width * 0.9, surface.y + surface.height * 0.5, { steps: 8 });
  await page.mouse.up();
  await page.waitForFunction(() => window.__QZ_VIEW__("markup").undo);
  await waitFor(() => blueAt(page, ".markup-surface", 0.5, 0.5), (blue) => !blue);
  const photoShows = await page.$eval(".markup-surface", (c) => {
    const [r, g, b, a] = c.getContext("2d").getImageData(c.width / 2, c.height / 2, 1, 1).data;
    return a === 255 && !(r > 245 && g > 245 && b > 245);
  });
  assert.ok(photoShows, "the photo under the rubbed-out picture shows");
  assert.ok(await blueAt(page, ".markup-surface", 0.5, 0.15));

  await page.click(".markup-top button.primary");
  await page.waitForSelector(".markup-window", { state: "detached" });
  const saved = await view(page, "manifest", { now: 0 });
  assert.equal(saved.docs[0].sides[0].ink[0].m, "im1");
  assert.equal(saved.docs[0].sides[0].ink[0].l[0].k, "erase");
  assert.deepEqual(Object.keys(saved.mk), ["im1"]);
  assert.deepEqual(app.errors, []);
});
