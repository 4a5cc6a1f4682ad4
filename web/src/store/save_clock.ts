// The auto-save clock (`zsTick`), on the page's clock: every second each
// open zine that needs saving is written once its state has stayed the same
// for 3 s (30 s after a failed save), and at once, busy or not, when the
// tick is forced: the window loses focus, the page is hidden or being left.
// Only a change of the zine restarts the wait, so scrolling or browsing
// never postpones a write.
import { busyShowing } from "../editor/busy";
import { tabsView } from "../editor/zines";
import { forgetClosed, openZines, stateOf } from "./save_state";
import { failureOver } from "./save_failures";
import { saveZine } from "./save_zine";
import { after, now } from "../platform/clock";

const TICK_MS = 1000;
const QUIET_MS = 3000;
const RETRY_MS = 30000;

export function tick(forced = false): void {
  let zines;
  try {
    zines = openZines();
  } catch {
    return; // the engine is not there yet
  }
  for (const z of zines) {
    const s = stateOf(z.key);
    if (s.running) {
      if (forced) s.again = true;
      continue;
    }
    if (!forced && busyShowing()) continue;
    if (!z.needs) {
      s.pending = null;
      continue;
    }
    if (!forced) {
      if (!s.pending || s.pending.sig !== z.sig) {
        s.pending = { sig: z.sig, since: now() };
        continue;
      }
      if (now() - s.pending.since < (s.failed ? RETRY_MS : QUIET_MS)) continue;
    }
    void saveZine(z.key);
  }
  forgetClosed();
  failureOver();
}

/** Going to the start page saves a zine that has never been saved at once. */
export function saveIfNew(): void {
  try {
    const t = tabsView();
    const z = t.zine === null ? undefined : openZines()[t.zine];
    if (z && !z.zid && !stateOf(z.key).running) void saveZine(z.key);
  } catch {
    // No engine, no zine.
  }
}

/** Whether leaving now would lose something: a save runs or a zine needs one. */
export function unsaved(): boolean {
  try {
    return openZines().some((z) => z.needs || stateOf(z.key).running !== null);
  } catch {
    return false;
  }
}

/** Ticks every second; `then` runs after each tick. */
export function startClock(then: () => void): void {
  const loop = () => {
    tick();
    then();
    after(TICK_MS, loop);
  };
  after(TICK_MS, loop);
  window.addEventListener("blur", () => tick(true));
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") tick(true);
  });
  window.addEventListener("pagehide", () => tick(true));
  window.addEventListener("beforeunload", (e) => {
    if (!unsaved()) return;
    tick(true);
    // Asks to stay while the saves run.
    e.preventDefault();
    e.returnValue = "";
  });
}
