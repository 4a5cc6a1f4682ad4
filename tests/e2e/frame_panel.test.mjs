// The side panel for a selected frame part, driven like a user: the crop
// buttons and sliders change the sheet, and the border controls return to
// the sheet's own values.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  canvasImage,
  drawnZineDir,
  holdClock,
  openWithPhotos,
  pastPauses,
  sharedApp,
  sideFrames,
  view,
  waitFor,
  zineWithPhotos,
} from "./harness.mjs";

const sheetCanvas = '.sheet[data-sheet="0"] canvas';

const app = sharedApp();

// The fixture: a landscape A4 eight-page mini (panels 74.25 × 105 mm, spacing 3 mm,
// corners 2 mm); panel 0 holds sunset.jpg (160 × 120) turned and offset.
async function openAndSelect(panel) {
  const page = await app.newPage();
  const { manifest, photos } = zineWithPhotos(drawnZineDir);
  await openWithPhotos(page, manifest, photos);
  await holdClock(page);
  const canvas = page.locator(sheetCanvas);
  await canvas.waitFor();
  const box = await canvas.boundingBox();
  for (let row = 0; row < 2; row++) {
    for (let col = 0; col < 4; col++) {
      // Low in the cell: the fixture's texts sit at the panels' centres.
      await page.mouse.click(box.x + (box.width * (col + 0.5)) / 4, box.y + (box.height * (row + 0.85)) / 2);
      if ((await view(page, "selection")).selection?.panel === panel) {
        await page.locator(".frame-section").waitFor();
        // The checkpoint of the clicks lands, so later steps stand alone.
        await pastPauses(page);
        return page;
      }
    }
  }
  throw new Error(`no cell selects panel ${panel}`);
}

const section = (page) => page.getByRole("region", { name: "Selection" });

const changedImage = (page, before) =>
  waitFor(
    () => canvasImage(page, sheetCanvas),
    (now) => now !== before,
  );

test("the header names the page and the photo; Fit shows a wide photo whole in a tall part; Reset crop is one step", async () => {
  const page = await openAndSelect(0);
  const head = section(page).locator(".frame-head");
  assert.match(await head.innerText(), /Page 5[\s\S]*sunset\.jpg/);
  const before = await canvasImage(page, sheetCanvas);
  await section(page).getByRole("button", { name: "Fit", exact: true }).click();
  const f = (await sideFrames(page))[0];
  // (68.25 / 160) / (99 / 120): the part's width decides, bands above and below.
  assert.ok(Math.abs(f.z - 68.25 / 160 / (99 / 120)) < 1e-6, JSON.stringify(f));
  assert.equal(f.x ?? 0, 0);
  assert.equal(f.y ?? 0, 0);
  assert.equal(f.r, 8); // the turn is kept
  assert.notEqual(await changedImage(page, before), before);

  await pastPauses(page);
  const undoBefore = (await view(page, "undo")).undo;
  await section(page).getByRole("button", { name: "Reset crop" }).click();
  const reset = (await sideFrames(page))[0];
  assert.deepEqual([reset.x ?? 0, reset.y ?? 0, reset.z ?? 1, reset.r ?? 0], [0, 0, 1, 0]);
  await pastPauses(page);
  assert.equal((await view(page, "undo")).undo, undoBefore + 1);
  await page.close();
});

test("the Zoom slider changes the sheet at once and makes one undo step; Shift snaps the turn", async () => {
  const page = await openAndSelect(0);
  const undoBefore = (await view(page, "undo")).undo;
  const before = await canvasImage(page, sheetCanvas);
  const slider = section(page).locator("#frame-zoom");
  await slider.focus();
  for (let i = 0; i < 5; i++) await page.keyboard.press("ArrowRight");
  const f = (await sideFrames(page))[0];
  assert.ok(Math.abs(f.z - 1.35) < 1e-9, JSON.stringify(f));
  // The keys moved the slider only, not the photo.
  assert.equal(f.x, 0.1);
  assert.equal(await section(page).getByRole("textbox", { name: "Zoom" }).inputValue(), "135");
  assert.notEqual(await changedImage(page, before), before);
  await pastPauses(page);
  assert.equal((await view(page, "undo")).undo, undoBefore + 1);

  // Shift and an arrow turn the photo to the next 15° step of its angle on the page.
  await section(page).locator("#frame-rotate").focus();
  await page.keyboard.press("Shift+ArrowRight");
  await page.keyboard.press("Shift+ArrowRight");
  assert.equal((await sideFrames(page))[0].r, 30);
  await page.keyboard.press("Shift+ArrowLeft");
  assert.equal((await sideFrames(page))[0].r, 15);
  await page.close();
});

test("Each side, then Use page settings, returns the frame to the sheet's spacing and corners", async () => {
  const page = await openAndSelect(3);
  const before = await canvasImage(page, sheetCanvas);
  await section(page).getByRole("button", { name: "Each side" }).click();
  await section(page).getByRole("textbox", { name: "Top" }).fill("12");
  await section(page).getByRole("textbox", { name: "Top" }).press("Enter");
  await section(page).getByRole("textbox", { name: "Corners" }).fill("25"); // kept within 20
  await section(page).getByRole("textbox", { name: "Corners" }).press("Enter");
  let f = (await sideFrames(page))[3];
  assert.deepEqual(f.pp, [12, 3, 3, 3]);
  assert.equal(f.rc, 20);
  await changedImage(page, before);

  await section(page).getByRole("button", { name: "Use page settings" }).click();
  f = (await sideFrames(page))[3];
  assert.equal(f.pp ?? null, null);
  assert.equal(f.pd ?? null, null);
  assert.equal(f.rc ?? null, null);
  assert.equal(await section(page).getByRole("textbox", { name: "Spacing" }).inputValue(), "3");
  assert.equal(await section(page).getByRole("textbox", { name: "Corners" }).inputValue(), "2");
  assert.equal(await changedImage(page, before), before);
  await page.close();
});
