// Settings › Export says what the printer margins do to the sheet, and where
// to turn when the margins are not known.
import assert from "node:assert/strict";
import { test } from "node:test";
import { pageShown, sharedApp, waitFor } from "./harness.mjs";

const app = sharedApp();

test("the printer margins' line follows the switch; the margins' question is there", async () => {
  const page = await app.newPage();
  await pageShown(page);
  await page.click(".settings-button");
  await page.click('.sections .section:has-text("Export")');
  const line = () => page.textContent(".trim-line");
  assert.equal(await line(), "Off: pages print edge to edge; your printer will clip whatever it cannot reach.");
  await page.click('.toggle-row:has-text("Fit inside printable area") .switch');
  const on = await waitFor(line, (t) => t.startsWith("On: "));
  assert.match(on, /^On: the \S+ sheet prints at [\d.]+ × [\d.]+ mm \(\d+%\), inside the area your printer can reach\./);
  assert.ok(await page.isVisible('.settings-section h4:has-text("Not sure of your margins?")'));
  await page.close();
});
