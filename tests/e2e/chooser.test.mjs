// The new-zine chooser through the real page, engine and host.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { canvasImage, canvasInk, openChooser, saidSoon, sharedApp } from "./harness.mjs";

const FOLDS = [
  ["mini8", "Eight-page mini", ["Standard"]],
  ["accordion", "Accordion fold", ["A: 4 panels", "B: 6 panels"]],
  ["concertina", "Concertina fold", ["A: two strips, one side", "B: one strip, both sides"]],
  ["gatefold", "Gatefold", ["Standard"]],
  ["french", "French fold", ["Standard"]],
  ["parallel", "Parallel fold", ["A: tri-fold", "B: half, then half"]],
  ["roll", "Roll fold", ["A: 4 panels", "B: 6 panels"]],
  ["dgate", "Double gate fold", ["Standard"]],
  ["map", "Map fold", ["A: 4 x 2", "B: 3 x 3"]],
  ["blizzard", "Blizzard book", ["Standard"]],
  ["spine", "Zine with a spine", ["Standard"]],
];

const app = sharedApp();

const texts = (page, sel) => page.$$eval(sel, (els) => els.map((e) => e.textContent.trim()));

test("lists the eleven folds, each with its variants", async () => {
  const page = await app.newPage();
  await openChooser(page);
  assert.deepEqual(
    await texts(page, ".folds .fold"),
    FOLDS.map((f) => f[1]),
  );
  for (const [id, name, variants] of FOLDS) {
    await page.click(`.folds .fold[data-fold="${id}"]`);
    await page.waitForFunction((n) => document.querySelector(".fold-name")?.textContent === n, name);
    assert.deepEqual(await texts(page, ".variants .variant"), variants, name);
  }
  assert.deepEqual(app.errors, []);
});

test("choosing a fold redraws the diagram and the instructions", async () => {
  const page = await app.newPage();
  await openChooser(page);
  const mini = await canvasImage(page, ".diagram-side");
  const ink = await canvasInk(page, ".diagram-side");
  assert.equal(ink.opaque, ink.total, "the white ground covers the whole canvas");
  assert.ok(ink.inked > ink.total * 0.1, `labels, cells and lines are drawn (${ink.inked} of ${ink.total})`);
  assert.deepEqual(
    await page.$eval(".diagram-side", (c) => [c.width, c.style.width]),
    [360, "180px"],
  );

  // The gatefold has two printed sides and is written for landscape sheets.
  await page.click('.folds .fold[data-fold="gatefold"]');
  await page.waitForFunction(() => document.querySelectorAll(".diagram-side").length === 2);
  await page.waitForFunction((before) => document.querySelector(".diagram-side").toDataURL() !== before, mini);
  const instructions = () => page.textContent(".instructions");
  assert.match(await instructions(), /flip on the SHORT edge/);
  assert.equal(await page.getAttribute(".segmented button:nth-child(2)", "aria-pressed"), "true");

  const landscape = await canvasImage(page, ".diagram-side");
  await page.click("text=Portrait");
  await page.waitForFunction(() => /flip on the LONG edge/.test(document.querySelector(".instructions").textContent));
  assert.doesNotMatch(await instructions(), /SHORT edge/);
  const portrait = await page.$eval(".diagram-side", (c) => [c.width, c.height, c.toDataURL()]);
  assert.equal(portrait[0], 360);
  assert.ok(portrait[1] > portrait[0], "a portrait sheet is drawn taller than wide");
  assert.notEqual(portrait[2], landscape);

  // Choosing another fold goes back to that fold's own orientation.
  await page.click('.folds .fold[data-fold="mini8"]');
  await page.waitForFunction(() => document.querySelectorAll(".diagram-side").length === 1);
  assert.equal(await canvasImage(page, ".diagram-side"), mini);
});

const GOLDEN = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../fixtures/golden");

// The same pictures the native painter is checked against: the canvas must
// agree with them but for anti-aliasing (a label drawn upright instead of
// turned, say, moves hundreds of pixels).
test("the diagram on the canvas matches the reference pictures", async () => {
  const page = await app.newPage();
  await openChooser(page);
  await page.selectOption("#chooser-paper", "A4");
  for (const fold of ["mini8", "spine"]) {
    await page.click(`.folds .fold[data-fold="${fold}"]`);
    await page.waitForFunction((f) => document.querySelector(".fold.chosen")?.dataset.fold === f, fold);
    // The first side drawn for the chooser's fold, variant and paper as they now are.
    await page.waitForFunction(() => {
      const c = window.__QZ_VIEW__("chooser", {});
      return document.querySelector(".diagram-side")?.dataset.drawn === `${c.fold} ${c.vi} ${c.ratio}`;
    });
    const png = fs.readFileSync(path.join(GOLDEN, `diagram-${fold}.png`)).toString("base64");
    const d = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.querySelector(".diagram-side");
      const w = Math.min(c.width, img.width);
      const h = Math.min(c.height, img.height);
      const ref = new OffscreenCanvas(img.width, img.height).getContext("2d");
      ref.drawImage(img, 0, 0);
      const a = c.getContext("2d").getImageData(0, 0, w, h).data;
      const b = ref.getImageData(0, 0, w, h).data;
      let far = 0;
      for (let i = 0; i < a.length; i += 4) {
        const delta = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        if (delta >= 96) far++;
      }
      return { far, total: w * h, rows: [c.height, img.height] };
    }, `data:image/png;base64,${png}`);
    assert.ok(Math.abs(d.rows[0] - d.rows[1]) <= 2, `${fold}: heights ${d.rows}`);
    assert.ok(d.far < d.total * 0.002, `${fold}: ${d.far} of ${d.total} pixels differ`);
  }
});

test("a custom paper size is written smaller side first; a size too small is refused", async () => {
  const page = await app.newPage();
  await openChooser(page);
  const select = "#chooser-paper";
  const before = await page.inputValue(select);

  await page.selectOption(select, { label: "Custom size…" });
  await page.selectOption(".custom-size .unit", "mm");
  await page.fill('.custom-size input[aria-label="Width"]', "300");
  await page.fill('.custom-size input[aria-label="Height"]', "200");
  await page.click("text=Use this size");
  await page.waitForFunction(() => !document.querySelector(".custom-size"));
  assert.equal(await page.inputValue(select), "200 × 300 mm");
  assert.deepEqual(
    await page.$$eval(`${select} optgroup[label="Your sizes"] option`, (o) => o.map((x) => x.value)),
    ["200 × 300 mm"],
  );

  // 49 mm is below the smallest side: refused with the message, nothing changes.
  await page.selectOption(select, { label: "Custom size…" });
  await page.selectOption(".custom-size .unit", "mm");
  await page.fill('.custom-size input[aria-label="Width"]', "49");
  await page.fill('.custom-size input[aria-label="Height"]', "200");
  await page.press('.custom-size input[aria-label="Height"]', "Enter");
  await saidSoon(page, "Each side must be between 50 and 1000 mm (2 to 39 in).");
  assert.deepEqual(
    await page.$$eval(`${select} optgroup[label="Your sizes"] option`, (o) => o.map((x) => x.value)),
    ["200 × 300 mm"],
  );
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("qz")).cps);
  assert.deepEqual(stored, ["200 × 300 mm"]);
  assert.notEqual(before, "200 × 300 mm");
});

test("the unit menu converts both fields", async () => {
  // The browser speaks en-US, so the default paper is Letter and a size
  // not written in millimetres starts in inches.
  const page = await app.newPage();
  await openChooser(page);
  await page.selectOption("#chooser-paper", "A4");
  await page.selectOption("#chooser-paper", { label: "Custom size…" });
  const fields = () => page.$$eval(".custom-size input.size", (els) => els.map((e) => e.value));
  assert.equal(await page.inputValue(".custom-size .unit"), "in");
  assert.deepEqual(await fields(), ["8.27", "11.69"]);
  await page.selectOption(".custom-size .unit", "mm");
  assert.deepEqual(await fields(), ["210.1", "296.9"]);
  await page.selectOption(".custom-size .unit", "in");
  assert.deepEqual(await fields(), ["8.27", "11.69"]);
});
