// The colour dropper: picks the colour of a pixel from any drawing on the
// page (the sheet, a page, a look preview). The page reads its own canvases,
// so it works alike in the window and in any browser. The press that picks
// is caught before anything else sees it, and so is the click after it.
import { toast } from "../editor/toast";
import { Tx } from "../i18n/tx";
import { colourText } from "./colour_text";

type Done = (colour: string) => void;

let stopPicking: (() => void) | null = null;
const TIP_OFFSET = 16;

/** The colour under a window point: a drawing surface's pixel there, or null (none, or fully transparent). */
export function colourAt(x: number, y: number): string | null {
  const el = document.elementsFromPoint(x, y).find((e) => !e.classList.contains("dropper-tip"));
  if (!(el instanceof HTMLCanvasElement) || el.width === 0 || el.height === 0) return null;
  const r = el.getBoundingClientRect();
  if (r.width <= 0 || r.height <= 0) return null;
  const px = Math.min(el.width - 1, Math.max(0, Math.floor(((x - r.left) / r.width) * el.width)));
  const py = Math.min(el.height - 1, Math.max(0, Math.floor(((y - r.top) / r.height) * el.height)));
  const ctx = el.getContext("2d", { willReadFrequently: true });
  if (!ctx) return null;
  const [red, green, blue, alpha] = ctx.getImageData(px, py, 1, 1).data;
  return alpha === 0 ? null : colourText(red, green, blue);
}

/** Ends the dropper without a colour. */
export function stopDropper(): void {
  stopPicking?.();
}

/** Starts picking (ending a dropper already running); `done` receives the colour text. */
export function dropper(done: Done): void {
  stopDropper();
  const tip = document.createElement("span");
  tip.className = "dropper-tip none";
  document.body.append(tip);
  document.documentElement.classList.add("dropping");
  toast(Tx("Click a colour on the sheet · Esc to cancel"));

  const swallow = (e: Event) => {
    e.preventDefault();
    e.stopImmediatePropagation();
  };
  const onMove = (e: PointerEvent) => {
    tip.style.left = `${e.clientX + TIP_OFFSET}px`;
    tip.style.top = `${e.clientY + TIP_OFFSET}px`;
    const c = colourAt(e.clientX, e.clientY);
    tip.classList.toggle("none", c === null);
    tip.style.background = c ?? "";
  };
  const onDown = (e: PointerEvent) => {
    swallow(e);
    const c = colourAt(e.clientX, e.clientY);
    stop();
    // The click that follows this press is the dropper's too.
    window.addEventListener("click", swallow, { capture: true, once: true });
    if (c === null) toast(Tx("No colour there: click on the sheet or a photo"));
    else done(c);
  };
  const onKey = (e: KeyboardEvent) => {
    if (e.key !== "Escape") return;
    swallow(e);
    stop();
  };
  const stop = () => {
    window.removeEventListener("pointermove", onMove, true);
    window.removeEventListener("pointerdown", onDown, true);
    window.removeEventListener("mousedown", swallow, true);
    window.removeEventListener("keydown", onKey, true);
    tip.remove();
    document.documentElement.classList.remove("dropping");
    stopPicking = null;
  };
  window.addEventListener("pointermove", onMove, true);
  window.addEventListener("pointerdown", onDown, true);
  window.addEventListener("mousedown", swallow, true);
  window.addEventListener("keydown", onKey, true);
  stopPicking = stop;
}
