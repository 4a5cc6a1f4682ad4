// The sheets' drawing surfaces and their redraw. Drawing happens on demand,
// at most once per display frame: a change marks the sheets it touched, and
// at the next frame only the marked sheets are drawn again. What a sheet's
// picture depends on (its part of the zine, the side shown, the surface's
// size, the pictures and faces at hand) is watched here, so that callers
// need not know which sheets a change reaches.
import { effect } from "@preact/signals";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { ScaledPictures } from "../draw/scaled_pictures";
import { revision } from "../api/revision";
import { keepFile } from "../pictures/kept_files";
import { onPhotoChange, paintRequest, setPhotoImage, setPhotoPending, setPhotoSize } from "./photo_images";
import { askForFaces, facesOf } from "./text_fonts";
import { MAX_ZOOM, MIN_ZOOM } from "./view_zoom";

/** A surface's size: shown in screen points, and its pixels. */
export interface SurfaceSize {
  shownW: number;
  shownH: number;
  pxW: number;
  pxH: number;
  density: number;
}

const MARGIN = 24;
const HEADING = 34;
const CURRENT_BUDGET = 8_000_000;
const OTHER_BUDGET = 3_000_000;
const LONGEST = 6000;

/**
 * The Sheet view's surface for a sheet of pw × ph in an area of areaW ×
 * areaH points: as big as fits, times the view's zoom; the sheet being edited
 * at the screen's pixel ratio, the others at one pixel per point, each within
 * its pixel budget and never longer than 6000 pixels. While a zoom is still
 * moving, the pixels stay sized for the zoom they were last drawn at
 * (pixelZoom) and the browser stretches them to the new shown size.
 */
export function fitSurface(
  pw: number,
  ph: number,
  areaW: number,
  areaH: number,
  zoom: number,
  pixelRatio: number,
  current: boolean,
  pixelZoom = zoom,
): SurfaceSize {
  const a = pw / ph;
  const base = Math.max(1, Math.min(areaW - MARGIN, (areaH - MARGIN - HEADING) * a));
  const widthAt = (z: number) => base * Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z));
  const shownW = widthAt(zoom);
  const shownH = shownW / a;
  const pixelW = widthAt(pixelZoom);
  const pixelH = pixelW / a;
  const budget = current ? CURRENT_BUDGET : OTHER_BUDGET;
  const density = Math.min(
    current ? pixelRatio || 1 : 1,
    Math.sqrt(budget / (pixelW * pixelH)),
    LONGEST / Math.max(pixelW, pixelH),
  );
  const pxW = Math.max(1, Math.round(pixelW * density));
  return {
    shownW,
    shownH,
    pxW,
    pxH: Math.max(1, Math.round(pixelH * density)),
    // Surface pixels per screen point, as the stretched pixels really are.
    density: pixelZoom === zoom ? density : pxW / shownW,
  };
}

interface Surface {
  canvas: HTMLCanvasElement;
  side: number;
  size: SurfaceSize;
  // The pictures as its last drawing resampled them: a redraw copies the
  // ones that did not move.
  kept: ScaledPictures;
}

const surfaces = new Map<number, Surface>();
const marked = new Set<number>();
let frame: number | null = null;
let current = -1;
// Draws per sheet since the page started, for the tests and benchmarks.
const draws: number[] = [];

function schedule(): void {
  if (frame === null && marked.size > 0) frame = requestAnimationFrame(drawMarked);
}

// The page views draw the same sheets page by page: told of every mark
// (null: every sheet).
const markFollowers = new Set<(sheet: number | null) => void>();

/** Follows every sheet marked for drawing; answers the unfollowing. */
export function onMark(fn: (sheet: number | null) => void): () => void {
  watchZine();
  markFollowers.add(fn);
  return () => markFollowers.delete(fn);
}

/** Marks one sheet for drawing at the next display frame. */
export function markSheet(sheet: number): void {
  for (const fn of markFollowers) fn(sheet);
  if (!surfaces.has(sheet)) return;
  marked.add(sheet);
  schedule();
}

/** Marks every sheet (a resize, a face that arrived). */
export function markAll(): void {
  for (const fn of markFollowers) fn(null);
  for (const sheet of surfaces.keys()) marked.add(sheet);
  schedule();
}

/** The editor's redraw: the current sheet, at the next display frame. */
export function render(): void {
  markSheet(current);
}

const sameSize = (a: SurfaceSize, b: SurfaceSize) => a.pxW === b.pxW && a.pxH === b.pxH;

/**
 * Gives a sheet its surface, side and size; anything new about them marks
 * the sheet. The shown size is applied at once; the pixels at the drawing.
 */
export function attachSurface(sheet: number, canvas: HTMLCanvasElement, side: number, size: SurfaceSize): void {
  watchZine();
  const old = surfaces.get(sheet);
  surfaces.set(sheet, { canvas, side, size, kept: old?.canvas === canvas ? old.kept : new ScaledPictures() });
  canvas.style.width = `${size.shownW}px`;
  canvas.style.height = `${size.shownH}px`;
  if (!old || old.canvas !== canvas || old.side !== side || !sameSize(old.size, size)) markSheet(sheet);
}

/** A sheet's surface and its size, to turn pointer positions into surface pixels. */
export function surfaceOf(sheet: number): { canvas: HTMLCanvasElement; size: SurfaceSize } | null {
  const s = surfaces.get(sheet);
  return s ? { canvas: s.canvas, size: s.size } : null;
}

/** Takes a surface away when its sheet leaves the view. */
export function detachSurface(sheet: number, canvas: HTMLCanvasElement): void {
  if (surfaces.get(sheet)?.canvas !== canvas) return;
  surfaces.delete(sheet);
  marked.delete(sheet);
}

function drawSheet(sheet: number, s: Surface): void {
  const { canvas, size } = s;
  // Setting a canvas's size clears it even when unchanged: only when it differs.
  if (canvas.width !== size.pxW) canvas.width = size.pxW;
  if (canvas.height !== size.pxH) canvas.height = size.pxH;
  const ctx = canvas.getContext("2d");
  if (!ctx) return;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, size.pxW, size.pxH);
  draws[sheet] = (draws[sheet] ?? 0) + 1;
  paintRequest(
    ctx,
    {
      what: "sheet",
      sheet,
      side: s.side,
      width: size.pxW,
      editing: true,
      // Surface pixels per screen point: lines and handles meant in points.
      k: size.density,
    },
    s.kept,
  );
}

/**
 * Draws each of a list: one that cannot be drawn stays blank, the others
 * still draw, and the first failure goes on to the error banner.
 */
export function drawEach<T>(items: Iterable<T>, draw: (item: T) => void): void {
  let failure: unknown = null;
  for (const item of items) {
    try {
      draw(item);
    } catch (e) {
      failure ??= e;
    }
  }
  if (failure !== null) {
    const e = failure;
    queueMicrotask(() => {
      throw e;
    });
  }
}

function drawMarked(): void {
  frame = null;
  const todo = [...marked];
  marked.clear();
  drawEach(todo, (sheet) => {
    const s = surfaces.get(sheet);
    if (s) drawSheet(sheet, s);
  });
}

/** Draws the marked sheets now instead of at the next frame (benchmarks). */
export function drawNow(): void {
  if (frame !== null) cancelAnimationFrame(frame);
  drawMarked();
}

// What each sheet was last drawn from: its part of the zine, without the
// parts no drawing shows (its name). Read from the change signature, which
// holds every sheet but not the Pictures' thumbnails: with a few hundred
// photos in Pictures the whole manifest would cost a frame after every move.
let drawnFrom: string[] = [];
let lookFrom = "";
let watching = false;

interface Signed {
  d?: Record<string, unknown>[];
  f?: unknown;
}

function noteZine(): void {
  let signed: Signed;
  let cur: number | null;
  try {
    const ed = view<{ zine: number | null; sheet: number }>("editor");
    if (ed.zine === null) {
      drawnFrom = [];
      lookFrom = "";
      return;
    }
    cur = ed.sheet;
    signed = JSON.parse(view<{ sig: string }>("sig").sig) as Signed;
  } catch {
    return; // no engine or no zine yet: nothing is shown either
  }
  current = cur ?? -1;
  const docs = signed.d ?? [];
  // Photos coming into or leaving Pictures change no sheet by themselves (the
  // frames that use them change with them, and new pictures say so through
  // onPhotoChange); the zine's look changes them all.
  const look = JSON.stringify(signed.f ?? null);
  const next = docs.map((d) => JSON.stringify({ ...d, name: undefined }));
  if (look !== lookFrom) markAll();
  else next.forEach((key, i) => key !== drawnFrom[i] && markSheet(i));
  lookFrom = look;
  drawnFrom = next;
  void askForFaces(facesOf(docs), markAll);
}

function watchZine(): void {
  if (watching) return;
  watching = true;
  effect(() => {
    void revision.value;
    noteZine();
  });
  // A photo's new picture shows on the sheets that hold that photo.
  onPhotoChange((id) => {
    const needle = JSON.stringify(id);
    drawnFrom.forEach((key, i) => key.includes(needle) && markSheet(i));
  });
  window.addEventListener("resize", markAll);
}

// Testing builds let the end-to-end tests and benchmarks count draws, hand
// pictures to the table and open zines, which they cannot reach otherwise.
if (window.__QZ_TESTING__ === true) {
  Object.assign(window, {
    __QZ_SHEET_DRAWS__: draws,
    __QZ_SHEETS__: { setPhotoImage, setPhotoSize, setPhotoPending, keepFile, run, markSheet, drawNow },
  });
}
