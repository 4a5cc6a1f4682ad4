// The Pictures list in the side panel: used photos after unused ones, its own
// selection with Ctrl and Shift, removing photos (asking when frames use
// them, undone with Ctrl+Z), and adding through the host's media picker.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";
import { bank, dropPhotos, newZinePage, pageShown, saidSoon, sharedApp, waitFor } from "./harness.mjs";

const photos = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../fixtures/photos");

const app = sharedApp();


// The list as shown: each photo's name, with "*" when it is marked used.
const listed = (page) =>
  page.$$eval(".pictures-item", (els) =>
    els.map((e) => e.querySelector("img").alt + (e.dataset.used === "1" ? "*" : "")),
  );
const item = (page, name) => page.locator(`.pictures-item:has(img[alt="${name}"])`);
const thumb = (page, name) => item(page, name).locator("img");
const barText = (page) => page.$$eval(".pictures-bar .pictures-picked", (els) => els.map((e) => e.textContent));
// The page redraws after the event that changed it: wait for the bar to follow.
const barSoon = (page, want) => waitFor(() => barText(page), (t) => JSON.stringify(t) === JSON.stringify(want), 2000);
const frameIds = (page) =>
  page.evaluate(() => window.__QZ_VIEW__("manifest", { now: Date.now() }).docs[0].sides[0].frames.map((f) => f.id));
const nameOf = async (page, id) => (await bank(page)).find((p) => p.id === id)?.name;

async function zineWithThree() {
  const page = await newZinePage(app);
  await dropPhotos(page, [
    ["orient-1.jpg", "image/jpeg", "a.jpg"],
    ["orient-2.jpg", "image/jpeg", "b.jpg"],
    ["orient-3.jpg", "image/jpeg", "c.jpg"],
  ]);
  await waitFor(() => listed(page), (l) => l.length === 3);
  return page;
}

// A plain click in the list puts the photo into the selected frame part.
async function placeInto(page, panel, name) {
  await page.evaluate((panel) => window.__QZ_SHEETS__.run({ a: "frame.select", panel, path: "" }), panel);
  await thumb(page, name).click();
}

test("used photos come after unused ones; Ctrl and Shift pick several; the bar counts and clears", async () => {
  const page = await zineWithThree();
  assert.deepEqual(await listed(page), ["a.jpg", "b.jpg", "c.jpg"]);
  await placeInto(page, 0, "a.jpg");
  assert.deepEqual(await waitFor(() => listed(page), (l) => l[2] === "a.jpg*"), ["b.jpg", "c.jpg", "a.jpg*"]);
  assert.equal(await nameOf(page, (await frameIds(page))[0]), "a.jpg");

  await thumb(page, "b.jpg").click({ modifiers: ["Control"] });
  assert.deepEqual(await barSoon(page, ["1 selected"]), ["1 selected"]);
  await thumb(page, "a.jpg").click({ modifiers: ["Shift"] });
  assert.deepEqual(await barSoon(page, ["3 selected"]), ["3 selected"]);
  await thumb(page, "c.jpg").click({ modifiers: ["Control"] });
  assert.deepEqual(await barSoon(page, ["2 selected"]), ["2 selected"]);
  assert.equal(await page.locator(".pictures-item.chosen").count(), 2);
  await page.click(".pictures-bar button:has-text('Clear')");
  assert.deepEqual(await barSoon(page, []), []);

  await thumb(page, "c.jpg").click({ modifiers: ["Control"] });
  await page.keyboard.press("Escape");
  assert.deepEqual(await barSoon(page, []), []);
  // A plain click with nothing selected on the sheet only clears the selection.
  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "frame.select" }));
  await thumb(page, "b.jpg").click({ modifiers: ["Control"] });
  await thumb(page, "c.jpg").click();
  assert.deepEqual(await barSoon(page, []), []);
  assert.deepEqual(await listed(page), ["b.jpg", "c.jpg", "a.jpg*"]);
  assert.deepEqual(app.errors, []);
});

test("removing a photo used in frames asks, empties them, and Ctrl+Z brings both back; an unused one goes at once", async () => {
  const page = await zineWithThree();
  await placeInto(page, 1, "b.jpg");
  await placeInto(page, 3, "b.jpg");
  const filled = await waitFor(() => frameIds(page), (f) => f[1] !== 0 && f[3] !== 0);
  await page.keyboard.press("Escape");

  await item(page, "b.jpg").locator(".pictures-remove").click();
  const question = page.locator('[role="alertdialog"]');
  await question.waitFor();
  assert.match(await question.textContent(), /Remove “b\.jpg” from Pictures\?.*It is used in 2 frames, which will be left empty\./s);
  await question.locator("button:has-text('Remove')").click();
  assert.deepEqual(await waitFor(() => listed(page), (l) => l.length === 2), ["a.jpg", "c.jpg"]);
  const emptied = await frameIds(page);
  assert.equal(emptied[1], 0);
  assert.equal(emptied[3], 0);
  await saidSoon(page, /Removed b\.jpg from Pictures/);

  await page.locator(".sheet-canvas").first().hover();
  await page.keyboard.press("Control+z");
  const back = await waitFor(() => frameIds(page), (f) => f[1] !== 0);
  assert.equal(back[1], filled[1]);
  assert.equal(back[3], filled[3]);
  assert.deepEqual(await listed(page), ["a.jpg", "c.jpg", "b.jpg*"]);

  // Delete with an unused photo picked: no question.
  await thumb(page, "c.jpg").click({ modifiers: ["Control"] });
  await page.keyboard.press("Delete");
  assert.deepEqual(await waitFor(() => listed(page), (l) => l.length === 2), ["a.jpg", "b.jpg*"]);
  assert.equal(await page.locator('[role="alertdialog"]').count(), 0);
  assert.deepEqual(await frameIds(page), back);
  assert.deepEqual(app.errors, []);
});

test("Add photos or folders… takes the picker's files and folders; empty, cancelled and failing pickers", async () => {
  const page = await zineWithThree();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "qf-pick-"));
  fs.mkdirSync(path.join(dir, "Trip/day 2"), { recursive: true });
  fs.mkdirSync(path.join(dir, "Notes"));
  fs.copyFileSync(path.join(photos, "orient-4.jpg"), path.join(dir, "Trip/img10.jpg"));
  fs.copyFileSync(path.join(photos, "orient-5.jpg"), path.join(dir, "Trip/day 2/img2.jpg"));
  fs.copyFileSync(path.join(photos, "orient-6.jpg"), path.join(dir, "Trip/.hidden.jpg"));
  fs.writeFileSync(path.join(dir, "Notes/notes.txt"), "not a photo");
  const queue = (answer) => page.evaluate((answer) => window.QZ.qz("qz_test_queue", { panel: "media", answer }), answer);
  try {
    await queue([path.join(dir, "Trip"), path.join(photos, "orient-7.jpg")]);
    await page.click(".pictures-add");
    const added = await waitFor(() => listed(page), (l) => l.length === 6);
    // By their paths inside the picked folder, in natural order; the hidden one left out.
    assert.deepEqual(added.slice(3), ["orient-7.jpg", "img2.jpg", "img10.jpg"]);
    await page.locator(".sheet-canvas").first().hover();
    await page.keyboard.press("Control+z");
    await saidSoon(page, /Undone: add photos/);
    assert.equal((await waitFor(() => listed(page), (l) => l.length === 3)).length, 3);

    await queue([path.join(dir, "Notes")]);
    await page.click(".pictures-add");
    await saidSoon(page, /No photos found there/);

    // A cancelled picker adds nothing (the next pick below counts every entry again).
    await queue(null);
    await Promise.all([page.waitForResponse((r) => r.url().endsWith("/qz/qz_pick_media")), page.click(".pictures-add")]);
    assert.equal((await listed(page)).length, 3);

    // A picker that fails hands over to the page's own file chooser.
    await page.route("**/qz/qz_pick_media", (route) => route.fulfill({ status: 500, body: "no picker here" }));
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click(".pictures-add")]);
    assert.equal(chooser.isMultiple(), true);
    assert.equal(await chooser.element().getAttribute("accept"), "image/*,.pdf,.tif,.tiff,.heic,.heif");
    await chooser.setFiles(path.join(photos, "orient-8.jpg"));
    assert.deepEqual((await waitFor(() => listed(page), (l) => l.length === 4)).slice(3), ["orient-8.jpg"]);
    assert.equal(await page.locator(".pictures-add-folder").count(), 1);

    // Learnt once for the host's run: after a reload the page's own choosers stand in at once.
    await page.unroute("**/qz/qz_pick_media");
    const asked = [];
    page.on("request", (r) => r.url().endsWith("/qz/qz_pick_media") && asked.push(r.url()));
    await page.reload();
    await pageShown(page);
    await page.click(".new-zine");
    await page.click(".start-zine");
    await page.locator(".pictures-add-folder").waitFor();
    const [again] = await Promise.all([page.waitForEvent("filechooser"), page.click(".pictures-add")]);
    assert.equal(again.isMultiple(), true);
    assert.deepEqual(asked, []);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(app.errors, []);
});

// A one-page PDF of `w` × `h` points with a filled square, xref and all.
function onePagePdf(w, h) {
  const content = "0.2 0.4 0.8 rg 20 20 60 60 re f";
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${w} ${h}] /Contents 4 0 R >>`,
    `<< /Length ${content.length} >>\nstream\n${content}\nendstream`,
  ];
  let out = "%PDF-1.4\n";
  const at = [];
  objects.forEach((o, i) => {
    at.push(out.length);
    out += `${i + 1} 0 obj\n${o}\nendobj\n`;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const n of at) out += `${String(n).padStart(10, "0")} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return out;
}

test("with Match one style, fewer than three photos in all are added as they are and it is said", async () => {
  const page = await zineWithThree();
  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "settings.set", k: "am", v: "st" }));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "qf-style-"));
  try {
    fs.writeFileSync(path.join(dir, "Flyer.pdf"), onePagePdf(100, 140));
    fs.copyFileSync(path.join(photos, "orient-4.jpg"), path.join(dir, "d.jpg"));
    await page.evaluate(
      (paths) => window.QZ.qz("qz_test_queue", { panel: "media", answer: paths }),
      [path.join(dir, "Flyer.pdf"), path.join(dir, "d.jpg")],
    );
    await page.click(".pictures-add");
    const few = /Need at least 3 photos to compare, so they were added as they are\./;
    await saidSoon(page, few);
    // The PDF's page first, then the pictures.
    assert.deepEqual((await waitFor(() => listed(page), (l) => l.length === 5)).slice(3), ["Flyer.jpg", "d.jpg"]);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(app.errors, []);
});
