// Swapping two pages in the page views: by dragging one page's grip onto
// another, or by picking two pages and pressing "Swap pages".
import { signal } from "@preact/signals";
import { run } from "../api/actions";
import { markAll } from "./redraw";

/** The page numbers picked for swapping: at most two, the older first. */
export const swapPicks = signal<number[]>([]);

const LIFT_POINTS = 4;
const COPY_MAX_W = 110;

/** Picks a page, or lets it go when it was picked; a third pick drops the first. */
export function pickForSwap(n: number): void {
  const now = swapPicks.value;
  swapPicks.value = now.includes(n) ? now.filter((p) => p !== n) : [...now, n].slice(-2);
}

export function clearSwapPicks(): void {
  if (swapPicks.value.length) swapPicks.value = [];
}

/** `swapPages` on two page numbers: one undo step; picks and marks go. */
export async function swapTwo(a: number, b: number): Promise<void> {
  clearSwapPicks();
  if (a === b) return;
  const answer = await run({ a: "page.swap", pages: [a, b] });
  if (answer) markAll();
}

function pageNumberAt(x: number, y: number): number | null {
  const cell = document.elementFromPoint(x, y)?.closest<HTMLElement>("[data-page]");
  return cell ? Number(cell.dataset.page) : null;
}

function liftedCopy(from: HTMLCanvasElement | null): HTMLCanvasElement {
  const c = document.createElement("canvas");
  c.className = "swap-ghost";
  const w = from ? Math.min(COPY_MAX_W, from.getBoundingClientRect().width) : COPY_MAX_W;
  const ratio = from && from.width > 0 ? from.height / from.width : 1.4;
  c.width = Math.max(1, Math.round(w));
  c.height = Math.max(1, Math.round(w * ratio));
  if (from) c.getContext("2d")?.drawImage(from, 0, 0, c.width, c.height);
  return c;
}

function markTarget(n: number | null, from: number): void {
  for (const el of document.querySelectorAll(".page-cell.swap-target")) el.classList.remove("swap-target");
  if (n !== null && n !== from) document.querySelector(`.page-cell[data-page="${n}"]`)?.classList.add("swap-target");
}

/**
 * Pressing a page's grip: released without moving, it picks the page; moved
 * more than 4 points, a small copy of the page follows the pointer and
 * releasing on another page swaps the two.
 */
export function gripDown(n: number, e: PointerEvent, canvas: HTMLCanvasElement | null): void {
  if (e.button !== 0) return;
  e.preventDefault();
  e.stopPropagation();
  const id = e.pointerId;
  const start = { x: e.clientX, y: e.clientY };
  let ghost: HTMLCanvasElement | null = null;
  const place = (x: number, y: number) => {
    if (ghost) ghost.style.transform = `translate(${x}px, ${y}px) translate(-50%, -50%)`;
  };
  const move = (ev: PointerEvent) => {
    if (ev.pointerId !== id) return;
    if (!ghost && Math.hypot(ev.clientX - start.x, ev.clientY - start.y) > LIFT_POINTS) {
      ghost = liftedCopy(canvas);
      document.body.append(ghost);
    }
    if (!ghost) return;
    place(ev.clientX, ev.clientY);
    markTarget(pageNumberAt(ev.clientX, ev.clientY), n);
  };
  const finish = (ev: PointerEvent, cancelled: boolean) => {
    if (ev.pointerId !== id) return;
    window.removeEventListener("pointermove", move, true);
    window.removeEventListener("pointerup", up, true);
    window.removeEventListener("pointercancel", cancel, true);
    markTarget(null, n);
    if (!ghost) {
      if (!cancelled) pickForSwap(n);
      return;
    }
    ghost.remove();
    const target = cancelled ? null : pageNumberAt(ev.clientX, ev.clientY);
    if (target !== null && target !== n) void swapTwo(n, target);
  };
  const up = (ev: PointerEvent) => finish(ev, false);
  const cancel = (ev: PointerEvent) => finish(ev, true);
  window.addEventListener("pointermove", move, true);
  window.addEventListener("pointerup", up, true);
  window.addEventListener("pointercancel", cancel, true);
}
