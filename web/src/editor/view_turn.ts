// The turned view: the sheets shown upside down, so that pages printed the
// other way up read upright while editing. Only the pictures turn; pointer
// positions are mirrored back into the sheet by the input code, and the
// controls stay readable, with a little tumble to show that something turned.
import { effect, signal } from "@preact/signals";
import { view } from "../api/engine";
import { revision } from "./settings_store";

/** Whether the sheets are shown turned 180°. Not saved; off again for another zine. */
export const viewTurned = signal(false);

const TUMBLE_MS = 900;
const TUMBLE_STAGGER_MS = 110;

// The controls that tumble, in the order they start.
const TUMBLERS = ".topbar button, .sheet-heading button";

function reducedMotion(): boolean {
  return window.matchMedia?.("(prefers-reduced-motion: reduce)").matches ?? false;
}

function tumble(): void {
  if (reducedMotion()) return;
  const controls = Array.from(document.querySelectorAll<HTMLElement>(TUMBLERS));
  controls.forEach((el, i) => {
    if (typeof el.animate !== "function") return;
    // A full turn that overshoots and settles back, ending exactly as it began.
    el.animate(
      [
        { transform: "rotate(0deg)", offset: 0 },
        { transform: "rotate(200deg)", offset: 0.55 },
        { transform: "rotate(350deg)", offset: 0.8 },
        { transform: "rotate(372deg)", offset: 0.9 },
        { transform: "rotate(360deg)", offset: 1 },
      ],
      { duration: TUMBLE_MS, delay: i * TUMBLE_STAGGER_MS, easing: "ease-in-out" },
    );
  });
}

/** `flipAll`: turns the view over (the heading's button, the key F). */
export function flipAll(): void {
  viewTurned.value = !viewTurned.value;
  tumble();
}

/** Turns the view back upright at once, without the tumble. */
export function turnBack(): void {
  if (viewTurned.value) viewTurned.value = false;
}

// The zine shown last, so that switching to another one (or closing the
// last) turns the view back. Zines have no identity in the tabs, so a rename
// (same place, same count), closing another tab (same name, fewer tabs) and
// opening one behind (same place and name, more tabs) count as staying.
interface Shown {
  index: number;
  count: number;
  name: string;
}
let shown: Shown | null = null;
let watching = false;

function shownZine(): Shown | null {
  try {
    const t = view<{ zine: number | null; zines: { name: string }[] }>("tabs");
    if (t.zine === null) return null;
    return { index: t.zine, count: t.zines.length, name: t.zines[t.zine]?.name ?? "" };
  } catch {
    return null;
  }
}

function sameZine(a: Shown | null, b: Shown | null): boolean {
  if (!a || !b) return a === b;
  if (a.index === b.index && a.count === b.count) return true;
  if (a.name !== b.name) return false;
  // Another tab closed (this one may have moved left), or one opened behind it.
  return b.count < a.count || (b.count > a.count && a.index === b.index);
}

/** Follows the open zines; call once the engine is up. */
export function watchViewTurn(): void {
  if (watching) return;
  watching = true;
  shown = shownZine();
  effect(() => {
    void revision.value;
    const now = shownZine();
    if (!sameZine(shown, now)) turnBack();
    shown = now;
  });
}
