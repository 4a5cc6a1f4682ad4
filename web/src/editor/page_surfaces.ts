// The page views' drawing surfaces: one canvas per shown page, drawn upright
// by the engine, only while it is on screen or near it (pages further off
// wait and draw when they scroll in). The side being edited is drawn live,
// with the editor's marks; a page redraws whenever its sheet is marked.
import { view } from "../api/engine";
import { paintRequest } from "./photo_images";
import { drawEach, onMark } from "./redraw";
import { editorView } from "./zines";

/** One shown page: where it prints and its shown size in screen points. */
export interface PageSurface {
  sheet: number;
  side: number;
  panel: number;
  number: number;
  w: number;
  h: number;
}

const LONGEST_PX = 2400;
const NEAR_POINTS = 300;

interface Entry {
  page: PageSurface;
  ratio: number;
  near: boolean;
  dirty: boolean;
}

const entries = new Map<HTMLCanvasElement, Entry>();
let observer: IntersectionObserver | null = null;
let observedRoot: Element | null = null;
let frame: number | null = null;
let unfollow: (() => void) | null = null;
// The page last under the pointer: where events go while a drag leaves the pages.
let lastPage: PageSurface | null = null;

function schedule(): void {
  if (frame === null) frame = requestAnimationFrame(drawDirty);
}

function markPages(sheet: number | null): void {
  for (const e of entries.values()) if (sheet === null || e.page.sheet === sheet) e.dirty = true;
  schedule();
}

function watchNear(root: Element): IntersectionObserver {
  if (observer && observedRoot === root) return observer;
  observer?.disconnect();
  observedRoot = root;
  observer = new IntersectionObserver(
    (seen) => {
      for (const s of seen) {
        const e = entries.get(s.target as HTMLCanvasElement);
        if (e) e.near = s.isIntersecting;
      }
      schedule();
    },
    { root, rootMargin: `${NEAR_POINTS}px` },
  );
  for (const c of entries.keys()) observer.observe(c);
  return observer;
}

/** Shows a page on a canvas inside the scrolling root; a new place or size draws it again. */
export function attachPage(canvas: HTMLCanvasElement, root: Element, page: PageSurface, ratio: number): void {
  unfollow ??= onMark(markPages);
  const old = entries.get(canvas);
  const same =
    old &&
    old.ratio === ratio &&
    (Object.keys(page) as (keyof PageSurface)[]).every((k) => old.page[k] === page[k]);
  if (same) return;
  entries.set(canvas, { page, ratio, near: old?.near ?? false, dirty: true });
  if (!old) watchNear(root).observe(canvas);
  schedule();
}

export function detachPage(canvas: HTMLCanvasElement): void {
  entries.delete(canvas);
  observer?.unobserve(canvas);
  if (lastPage && !entries.size) lastPage = null;
}

function drawPage(canvas: HTMLCanvasElement, e: Entry): void {
  const { page, ratio } = e;
  const px = Math.min(LONGEST_PX, Math.max(page.w, page.h) * ratio);
  const size = view<{ w: number; h: number }>("library.pageSize", {
    sheet: page.sheet,
    side: page.side,
    panel: page.panel,
    px,
  });
  if (canvas.width !== size.w) canvas.width = size.w;
  if (canvas.height !== size.h) canvas.height = size.h;
  const ctx = canvas.getContext("2d");
  if (!ctx) return;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, size.w, size.h);
  const ed = editorView();
  const live = ed.sheet === page.sheet && ed.sheets[page.sheet]?.side === page.side;
  paintRequest(ctx, {
    what: "page",
    sheet: page.sheet,
    side: page.side,
    panel: page.panel,
    px,
    editing: true,
    live,
    k: size.w / page.w,
  });
}

function drawDirty(): void {
  frame = null;
  const due = [...entries].filter(([, e]) => e.dirty && e.near);
  drawEach(due, ([canvas, e]) => {
    e.dirty = false;
    drawPage(canvas, e);
  });
}

/** The shown page on a canvas, if it is one. */
export function pageOfCanvas(el: Element | null): PageSurface | null {
  return el instanceof HTMLCanvasElement ? (entries.get(el)?.page ?? null) : null;
}

/** Every shown page with its box on screen, in reading order. */
export function shownPages(): { page: PageSurface; box: DOMRect }[] {
  return [...entries]
    .map(([canvas, e]) => ({ page: e.page, box: canvas.getBoundingClientRect() }))
    .sort((a, b) => a.page.number - b.page.number);
}

/** The shown page under a client point, if any. */
export function pageAt(x: number, y: number): PageSurface | null {
  return pageOfCanvas(document.elementFromPoint(x, y));
}

function canvasOf(page: PageSurface): HTMLCanvasElement | null {
  return pageCanvas(page.sheet, page.side, page.panel);
}

/** The canvas showing a panel of a side (any of the side's pages without one), if shown. */
export function pageCanvas(sheet: number, side: number, panel?: number): HTMLCanvasElement | null {
  for (const [c, e] of entries)
    if (e.page.sheet === sheet && e.page.side === side && (panel === undefined || e.page.panel === panel)) return c;
  return null;
}

/**
 * A client point as the engine takes it on a page: the page and the point's
 * offset from the page's centre in screen points. Off every page, the page
 * last under the pointer goes on taking the points (a drag that left it).
 */
export function pageEventAt(x: number, y: number): Record<string, unknown> | null {
  const page = pageAt(x, y) ?? lastPage;
  const canvas = page ? canvasOf(page) : null;
  if (!page || !canvas) return null;
  lastPage = page;
  const r = canvas.getBoundingClientRect();
  return {
    page: { sheet: page.sheet, side: page.side, panel: page.panel, w: r.width || page.w },
    x: x - (r.left + r.width / 2),
    y: y - (r.top + r.height / 2),
  };
}

/** The page last under the pointer, while it shows the side being edited. */
export function pointedPage(): PageSurface | null {
  const ed = editorView();
  return lastPage && lastPage.sheet === ed.sheet && lastPage.side === ed.sheets[ed.sheet]?.side ? lastPage : null;
}

/** The page events without a point (keys) go to: the last page used on the current side. */
export function pageEventHere(): Record<string, unknown> | null {
  const ed = editorView();
  const page = pointedPage() ?? pageOfCanvas(pageCanvas(ed.sheet, ed.sheets[ed.sheet]?.side ?? 0));
  return page ? { page: { sheet: page.sheet, side: page.side, panel: page.panel, w: page.w } } : null;
}
