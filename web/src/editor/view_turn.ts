// The turned view: the sheets shown upside down, so that pages printed the
// other way up read upright while editing. Only the pictures turn; pointer
// positions are mirrored back into the sheet by the input code, and the
// controls stay readable, with a little tumble to show that something turned.
import { effect, signal } from "@preact/signals";
import { view } from "../api/engine";
import { revision } from "../api/revision";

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

// The zine shown last (its key stays the same while its tab is open), so
// that switching to another one, or closing the last, turns the view back.
let shown: string | null = null;
let watching = false;

function shownZine(): string | null {
  try {
    const t = view<{ zine: number | null; zines: { key: string }[] }>("tabs");
    return t.zine === null ? null : (t.zines[t.zine]?.key ?? null);
  } catch {
    return null;
  }
}

/** Follows the open zines; call once the engine is up. */
export function watchViewTurn(): void {
  if (watching) return;
  watching = true;
  shown = shownZine();
  effect(() => {
    void revision.value;
    const now = shownZine();
    if (now !== shown) turnBack();
    shown = now;
  });
}
