// The text tool on a real engine in the page: "+ Text", the Font menu (its
// face loads and the sheet is drawn with it), the in-place editor opened by a
// click on the selected text, and the background box switched on.
import assert from "node:assert/strict";
import { test } from "node:test";
import { canvasImage, drawnZineDir, openWithPhotos, sharedApp, view, waitFor, zineWithPhotos } from "./harness.mjs";

const app = sharedApp();

const draws = (page) => page.evaluate(() => window.__QZ_SHEET_DRAWS__[0] ?? 0);
const firstText = async (page) => (await view(page, "manifest", { now: 0 })).docs[0].sides[0].texts[0];
const SHEET = '.sheet[data-sheet="0"] canvas';

// A new mini zine in the editor with one text added by "+ Text".
async function zineWithText() {
  const page = await app.newPage();
  await page.evaluate(async () => {
    const hooks = window.__QZ_SHEETS__;
    await hooks.run({ a: "zine.start", fold: "mini8", vi: 0, paper: "A4", o: "l", name: "Words" });
    await hooks.run({ a: "page.land", start: false });
  });
  await page.waitForSelector(SHEET);
  await waitFor(() => draws(page), (n) => n > 0);
  await page.click(".selection-section button.add-text");
  await page.locator(".text-section").waitFor();
  return page;
}

test("+ Text adds Hello on the first page; a face picked in the Font menu loads and the sheet shows it", async () => {
  const page = await zineWithText();
  const t = await firstText(page);
  assert.equal(t.t, "Hello");
  assert.equal(t.col, "#1E1A16", "ink on a white page");
  assert.equal(await page.locator(".text-section .text-line").textContent(), "Hello");

  const fetched = [];
  page.on("request", (r) => fetched.push(new URL(r.url()).pathname));
  await waitFor(() => draws(page), (n) => n > 0);
  const before = await canvasImage(page, SHEET);
  await page.selectOption("#text-font", "Space Mono");
  assert.equal((await firstText(page)).font, "Space Mono");
  await waitFor(() => fetched, (f) => f.some((p) => p.endsWith("fonts/space-mono.woff2")));
  assert.ok(fetched.some((p) => p.endsWith("fonts/space-mono.woff2")), "the face's file was fetched");
  // Asked for is not yet arrived: the file may still be on its way.
  await page.waitForFunction(() => document.fonts.check('400 16px "Space Mono"'));
  const after = await waitFor(() => canvasImage(page, SHEET), (img) => img !== before);
  assert.notEqual(after, before, "the sheet was drawn again in the new face");

  // ↓ in the menu steps to the next switched-on face, and the menu keeps the focus.
  const fonts = (await view(page, "panel.text")).fonts.map((f) => f.family);
  await page.focus("#text-font");
  await page.keyboard.press("ArrowDown");
  const next = fonts[fonts.indexOf("Space Mono") + 1];
  assert.equal((await waitFor(() => firstText(page), (x) => x.font === next)).font, next);
  assert.equal(await page.evaluate(() => document.activeElement?.id), "text-font");
  await page.close();
});

test("a click on the selected text opens the in-place editor, whose typing changes the text", async () => {
  const page = await zineWithText();
  const box = await page.locator(SHEET).boundingBox();
  // Panel 0 of a landscape mini: its centre is an eighth across and a quarter down.
  await page.mouse.click(box.x + box.width * 0.125, box.y + box.height * 0.25);
  const editor = page.locator("textarea.text-in-place");
  await editor.waitFor();
  const look = await editor.evaluate((el) => ({
    focused: document.activeElement === el,
    from: el.selectionStart,
    to: el.selectionEnd,
    border: getComputedStyle(el).borderTopStyle,
    transform: getComputedStyle(el).transform,
  }));
  assert.deepEqual([look.focused, look.from, look.to, look.border], [true, 0, 5, "dashed"]);
  // The mini's top row prints turned: so does the editor over it.
  assert.match(look.transform, /^matrix\(-1, /);

  const tall = (await editor.boundingBox()).height;
  await page.keyboard.type("Big");
  await page.keyboard.press("Enter");
  await page.keyboard.type("day");
  assert.equal((await firstText(page)).t, "Big\nday");
  assert.ok((await editor.boundingBox()).height > tall, "a second line makes the area taller");

  await page.keyboard.press("Escape");
  await editor.waitFor({ state: "detached" });
  assert.equal(await page.locator(".text-section .text-body").inputValue(), "Big\nday");
  assert.equal(await page.locator(".text-section .text-line").textContent(), "Big");

  // With the view turned the text shows at the mirrored place, upright, and so does its editor.
  await page.click(".sheet-flip");
  await page.mouse.click(box.x + box.width * 0.875, box.y + box.height * 0.75);
  await editor.waitFor();
  const at = await editor.boundingBox();
  assert.ok(Math.abs(at.x + at.width / 2 - (box.x + box.width * 0.875)) < 2, "centred across on the text");
  assert.ok(Math.abs(at.y + at.height / 2 - (box.y + box.height * 0.75)) < 2, "centred down on the text");
  assert.match(await editor.evaluate((el) => getComputedStyle(el).transform), /^matrix\(1, /);
  await page.close();
});

test("a new text on a page covered by a dark photo is white", async () => {
  const page = await app.newPage();
  const { manifest, photos } = zineWithPhotos(drawnZineDir);
  await openWithPhotos(page, manifest, photos);
  await page.evaluate(async () => {
    const hooks = window.__QZ_SHEETS__;
    const dark = new OffscreenCanvas(60, 40);
    const g = dark.getContext("2d");
    g.fillStyle = "#0a0a0a";
    g.fillRect(0, 0, 60, 40);
    hooks.setPhotoImage("isunset", "f", await createImageBitmap(dark));
    await hooks.run({ a: "frame.select", panel: 0 });
  });
  await page.click(".selection-section button.add-text");
  const texts = (await view(page, "manifest", { now: 0 })).docs[0].sides[0].texts;
  assert.equal(texts.at(-1).t, "Hello");
  assert.equal(texts.at(-1).col, "#FFFFFF");
  await page.close();
});

test("switching the background on fills its missing values", async () => {
  const page = await zineWithText();
  assert.equal((await firstText(page)).bg, undefined);
  await page.click("#text-bg");
  const t = await waitFor(() => firstText(page), (x) => x.bg === true);
  assert.deepEqual([t.bg, t.bgc, t.bga, t.bgp, t.bgr], [true, "#FFFFFF", 1, 2, 1.5]);
  assert.equal(await page.locator('.text-section input.number[aria-label="Padding"]').inputValue(), "2");
  assert.deepEqual(app.errors, []);
  await page.close();
});
