// The Sheet view's zoom: 1 shows each sheet as big as fits the area. A zoom
// about the pointer keeps the spot of the sheet under the pointer where it
// was; the surfaces take their new shown size at once and their new pixel
// size only once the zooming has paused, so a pinch never redraws at every step.
import { signal } from "@preact/signals";
import * as clock from "../platform/clock";

export const MIN_ZOOM = 0.25;
export const MAX_ZOOM = 6;
const PIXELS_AFTER_MS = 160;

/** The zoom the sheets are shown at. */
export const viewZoom = signal(1);
/** The zoom the surfaces' pixels were last sized for. */
export const pixelZoom = signal(1);

// The spot to keep still through the next layout: a point of a sheet's
// canvas, as fractions of its box, and where on the screen it was.
interface Anchor {
  canvas: HTMLCanvasElement;
  fx: number;
  fy: number;
  x: number;
  y: number;
}
let anchor: Anchor | null = null;
let pixelTimer: number | null = null;

function sheetsArea(): HTMLElement | null {
  return document.querySelector<HTMLElement>(".sheets");
}

function setZoom(z: number): void {
  const next = Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z));
  if (next === viewZoom.value) return;
  viewZoom.value = next;
  clock.cancel(pixelTimer);
  pixelTimer = clock.after(PIXELS_AFTER_MS, () => {
    pixelTimer = null;
    // Laid out by now: the spot is let go, so scrolling moves the view freely again.
    anchor = null;
    pixelZoom.value = viewZoom.value;
  });
}

/** The canvas of the current sheet, or else the one nearest to a client point. */
function canvasNear(x: number, y: number): HTMLCanvasElement | null {
  const current = document.querySelector<HTMLCanvasElement>(".sheet.current .sheet-canvas");
  if (current) return current;
  let best: HTMLCanvasElement | null = null;
  let bestD = Infinity;
  for (const c of document.querySelectorAll<HTMLCanvasElement>(".sheet-canvas")) {
    const r = c.getBoundingClientRect();
    const d = Math.hypot(Math.max(r.left - x, 0, x - r.right), Math.max(r.top - y, 0, y - r.bottom));
    if (d < bestD) [best, bestD] = [c, d];
  }
  return best;
}

/** Zooms the view by a factor about a client point (the pointer), or about the area's middle. */
export function zoomViewBy(factor: number, at?: { x: number; y: number } | null): void {
  if (!(factor > 0) || !Number.isFinite(factor)) return;
  const area = sheetsArea();
  let point = at ?? null;
  if (!point && area) {
    const r = area.getBoundingClientRect();
    point = { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }
  const canvas = point ? canvasNear(point.x, point.y) : null;
  if (canvas && point) {
    const r = canvas.getBoundingClientRect();
    anchor = {
      canvas,
      fx: r.width > 0 ? (point.x - r.left) / r.width : 0,
      fy: r.height > 0 ? (point.y - r.top) / r.height : 0,
      x: point.x,
      y: point.y,
    };
  }
  setZoom(viewZoom.value * factor);
}

/** The zoom button: back to 100 %, the view scrolled to the top left. */
export function resetViewZoom(): void {
  anchor = null;
  setZoom(1);
  // The top left stays at the top left whatever size the sheets become.
  sheetsArea()?.scrollTo(0, 0);
}

/**
 * After the sheets were laid out at a new zoom: scrolls the area so the
 * remembered spot is back under the pointer. Called by every part whose
 * layout moves the spot (the surface, the area's room); each call puts
 * the spot back wherever it has gone, so their order does not matter.
 */
export function keepAnchor(): void {
  const area = sheetsArea();
  const a = anchor;
  if (!area || !a || !a.canvas.isConnected) return;
  const r = a.canvas.getBoundingClientRect();
  const dx = r.left + a.fx * r.width - a.x;
  const dy = r.top + a.fy * r.height - a.y;
  if (Math.abs(dx) >= 0.5 || Math.abs(dy) >= 0.5) area.scrollBy(dx, dy);
}

// Testing builds let the end-to-end tests read the zoom and the pixel zoom.
if (window.__QZ_TESTING__ === true) {
  Object.assign(window, { __QZ_VIEW_ZOOM__: { viewZoom, pixelZoom } });
}
