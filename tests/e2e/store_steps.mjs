// Steps the store's tests share: the page's clock held and moved on a
// second at a time, a zine with some work in it, and waiting for its saves.
import { advance as clockAdvance, bank, dropPhotos, holdClock, newZinePage, view, waitFor } from "./harness.mjs";

export const hold = holdClock;
/**
 * Moves the held clock on by whole seconds. Saves take real time: each
 * second starts once the saves under way are done, as a real second would
 * on a machine that keeps up; a save the last second starts is left running.
 */
export async function advance(page, ms) {
  for (let t = 1000; t <= ms; t += 1000) {
    await page.waitForFunction(() => !window.__QZ_STORE__.saving());
    await clockAdvance(page, 1000);
  }
}
export const run = (page, action) => page.evaluate((a) => window.__QZ_SHEETS__.run(a), action);
export const waitStatus = (page, state) => page.waitForSelector(`.save-status[data-state="${state}"]`);
/** Every open zine written and no save running. */
export const saved = (page) => page.waitForFunction(() => window.__QZ_STORE__.idle());
/** The lasting id of the page's first open zine ("" before its first save). */
export const zidOf = async (page) => (await view(page, "store.zines"))[0].zid;

/** A new page of `app` with a zine named `name` holding two photos and a text, not yet saved, the clock held. */
export async function zineWithWork(app, name) {
  const page = await newZinePage(app);
  await hold(page);
  await run(page, { a: "zine.rename", name });
  await dropPhotos(page, [["orient-1.jpg", "image/jpeg"], ["orient-6.png", "image/png"]]);
  await waitFor(() => bank(page), (b) => b.length === 2);
  await run(page, { a: "frame.select", panel: 0 });
  await run(page, { a: "text.new" });
  await run(page, { a: "checkpoint" });
  return page;
}

/** What the zine is, whenever it was captured: name, sheets and photos. */
export async function content(page) {
  const m = await view(page, "manifest", { now: 0 });
  return { name: m.name, docs: m.docs, bank: m.bank.map(({ id, name, type }) => ({ id, name, type })) };
}
