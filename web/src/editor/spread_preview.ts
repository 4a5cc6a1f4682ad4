// While a photo is carried over the join of two pages: both pages drawn as
// the drop would leave them, laid over the pages themselves, and a caption
// saying what the drop does. Nothing in the zine changes until the drop.
import { view } from "../api/engine";
import { paintRequest } from "./photo_images";
import type { ShownHalf, SpreadTarget } from "./spread_target";

// Fast previews, at most this long and twice the page's shown size.
const MAX_PX = 720;
const CAPTION_TOP = 8;
const CAPTION_BOTTOM = 40;

let layer: HTMLElement | null = null;
let drawnFor = "";

function pageCanvas(half: ShownHalf, photo: string, target: SpreadTarget): HTMLCanvasElement {
  const c = document.createElement("canvas");
  const quarter = half.turn % 180 !== 0;
  const w = quarter ? half.box.height : half.box.width;
  const h = quarter ? half.box.width : half.box.height;
  const px = Math.min(MAX_PX, 2 * Math.max(w, h));
  const { page } = half;
  const size = view<{ w: number; h: number }>("library.pageSize", { ...page, px });
  c.width = size.w;
  c.height = size.h;
  const ctx = c.getContext("2d");
  if (ctx)
    paintRequest(ctx, {
      what: "page",
      ...page,
      px,
      editing: true,
      fast: true,
      spread: { pages: target.pages, photo },
    });
  c.className = "spread-preview-page";
  Object.assign(c.style, {
    left: `${half.box.left + half.box.width / 2 - w / 2}px`,
    top: `${half.box.top + half.box.height / 2 - h / 2}px`,
    width: `${w}px`,
    height: `${h}px`,
    transform: half.turn ? `rotate(${half.turn}deg)` : "",
  });
  return c;
}

function caption(target: SpreadTarget): HTMLElement {
  const el = document.createElement("div");
  el.className = "spread-preview-caption";
  el.textContent = target.caption;
  const [a, b] = target.halves;
  const left = Math.min(a.box.left, b.box.left);
  const right = Math.max(a.box.left + a.box.width, b.box.left + b.box.width);
  const top = Math.min(a.box.top, b.box.top) + 12;
  el.style.left = `${(left + right) / 2}px`;
  el.style.top = `${Math.max(CAPTION_TOP, Math.min(top, window.innerHeight - CAPTION_BOTTOM))}px`;
  return el;
}

/** Shows the preview of `photo` across the target's pages; null takes it away. */
export function spreadPreview(target: SpreadTarget | null, photo?: string): void {
  if (!target || !photo) {
    layer?.remove();
    layer = null;
    drawnFor = "";
    return;
  }
  const key = `${target.key}:${photo}:${target.halves.map((h) => `${h.box.left},${h.box.top},${h.box.width}`).join(";")}`;
  if (layer && key === drawnFor) return;
  layer?.remove();
  layer = document.createElement("div");
  layer.className = "spread-preview";
  layer.dataset.caption = target.caption;
  try {
    for (const half of target.halves) layer.append(pageCanvas(half, photo, target));
  } catch {
    // A photo not loaded yet shows no preview; the caption still says what a drop does.
  }
  layer.append(caption(target));
  document.body.append(layer);
  drawnFor = key;
}
