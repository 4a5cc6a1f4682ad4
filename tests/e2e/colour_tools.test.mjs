// The colour tools beside a colour well: the dropper picks the pixel under
// the pointer from the sheet's drawing, says so when there is none, and
// Escape ends it; the swatch popover offers the zine's own colours and the
// riso inks.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openDrawnZine, saidSoon, sharedApp } from "./harness.mjs";

const app = sharedApp();

const textColour = (page) => page.inputValue("#text-col");

test("the dropper picks a colour from the sheet for the selected text, and says so where there is none", async () => {
  const { page, at } = await openDrawnZine(app);
  await page.evaluate(() => window.__QZ_SHEETS__.run({ a: "frame.select", text: 0 }));
  await page.waitForSelector("#text-col");

  // The pixel the dropper will read, read here from the same canvas.
  const point = at(1, 0, 0.3, 0.3);
  const wanted = await page.evaluate(({ x, y }) => {
    const c = document.elementFromPoint(x, y);
    const r = c.getBoundingClientRect();
    const px = Math.floor(((x - r.left) / r.width) * c.width);
    const py = Math.floor(((y - r.top) / r.height) * c.height);
    const [red, green, blue] = c.getContext("2d").getImageData(px, py, 1, 1).data;
    return "#" + [red, green, blue].map((v) => v.toString(16).padStart(2, "0")).join("");
  }, point);
  const before = await textColour(page);

  await page.click(".text-section .dropper-button, #text-col ~ .dropper-button");
  assert.ok(await page.evaluate(() => document.documentElement.classList.contains("dropping")));
  await page.mouse.move(point.x, point.y);
  assert.equal(await page.evaluate(() => document.querySelector(".dropper-tip").classList.contains("none")), false);
  await page.mouse.click(point.x, point.y);
  assert.equal(await textColour(page), wanted);
  assert.notEqual(wanted, before);
  assert.equal(await page.locator(".dropper-tip").count(), 0, "one pick ends it");
  // The press was the dropper's: the selection stays as it was.
  assert.equal(await page.locator("#text-col").count(), 1);

  // Off any drawing: no colour, a message, and the dropper has ended.
  await page.click("#text-col ~ .dropper-button");
  const off = await page.locator(".side-panel h3").first().boundingBox();
  await page.mouse.click(off.x + 4, off.y + 4);
  await saidSoon(page, "No colour there: click on the sheet or a photo");
  assert.equal(await page.locator(".dropper-tip").count(), 0);
  assert.equal(await textColour(page), wanted);

  // Escape ends it without a colour.
  await page.click("#text-col ~ .dropper-button");
  await page.keyboard.press("Escape");
  assert.equal(await page.locator(".dropper-tip").count(), 0);
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains("dropping")), false);

  // The swatch popover: the zine's own colours from its photos, then the
  // riso inks; a swatch sets the colour and closes it.
  await page.click("#text-col ~ .swatch-button");
  const own = await page.locator(".swatch-popover .from-photos .swatch").evaluateAll((els) => els.map((e) => e.title));
  assert.ok(own.length >= 4 && own.length <= 14, own.join(" "));
  assert.ok(own.every((c) => /^#[0-9a-f]{6}$/.test(c)), own.join(" "));
  assert.equal(own.at(-1), "#faf6ee", "the paper comes last");
  await page.click('.swatch-popover .swatch[title="#3255A4"]');
  assert.equal(await textColour(page), "#3255a4");
  assert.equal(await page.locator(".swatch-popover").count(), 0);
  assert.deepEqual(app.errors, []);
});
