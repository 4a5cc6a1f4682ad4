// The page views' zoom: 1 shows pages as big as fit the area. A zoom about
// the pointer keeps the same fraction of the scrolled content under it.
import { signal } from "@preact/signals";

export const MIN_PAGE_ZOOM = 0.4;
export const MAX_PAGE_ZOOM = 3;

export const pageZoom = signal(1);

// The spot to keep through the next layout: fractions of the content and
// where in the area they were.
let anchor: { fx: number; fy: number; px: number; py: number } | null = null;

function pagesArea(): HTMLElement | null {
  return document.querySelector<HTMLElement>(".pages-view");
}

/** Zooms the page views by a factor about a client point, or about the area's middle. */
export function zoomPagesBy(factor: number, at?: { x: number; y: number } | null): void {
  if (!(factor > 0) || !Number.isFinite(factor)) return;
  const next = Math.min(MAX_PAGE_ZOOM, Math.max(MIN_PAGE_ZOOM, pageZoom.value * factor));
  if (next === pageZoom.value) return;
  const area = pagesArea();
  if (area) {
    const r = area.getBoundingClientRect();
    const px = at ? at.x - r.left : r.width / 2;
    const py = at ? at.y - r.top : r.height / 2;
    anchor = {
      fx: (area.scrollLeft + px) / Math.max(1, area.scrollWidth),
      fy: (area.scrollTop + py) / Math.max(1, area.scrollHeight),
      px,
      py,
    };
  }
  pageZoom.value = next;
}

/** The zoom button: back to 100 %. */
export function resetPageZoom(): void {
  anchor = null;
  pageZoom.value = 1;
}

/** After the pages were laid out at the new zoom: the remembered spot back under the pointer. */
export function keepPageAnchor(): void {
  const area = pagesArea();
  const a = anchor;
  anchor = null;
  if (!area || !a) return;
  area.scrollTo(a.fx * area.scrollWidth - a.px, a.fy * area.scrollHeight - a.py);
}
