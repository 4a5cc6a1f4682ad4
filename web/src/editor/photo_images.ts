// The page's decoded pictures of the photos in Pictures: per photo its
// full-size picture, preview and thumbnail (and filtered copies under a
// look's key), as ImageBitmaps or image elements the sheets are painted
// with. The engine never sees pixels: it is told the sizes and says which
// picture goes where. An image element on a file's or a JPEG's bytes is the
// way to hold a large picture: the browser may drop its pixels and decode
// them again, where an ImageBitmap pins them (a 24 MP photo: 96 MB).
import { dispatch } from "../api/actions";
import { drawList } from "../api/engine";
import { revision } from "../api/revision";
import { imageKey, paint, type Context2D, type ImageSourceCode, type LookedPicture } from "../draw/canvas_painter";
import type { ScaledPictures } from "../draw/scaled_pictures";

interface Size {
  w: number;
  h: number;
}

/** A decoded picture the table can hold. */
export type Picture = ImageBitmap | HTMLImageElement;

interface PhotoEntry {
  pictures: Map<string, Picture>; // by imageKey
  full?: Size; // the photo's natural size, when known without its full picture
  pending: boolean; // its preview is being made
}

/** The sizes of one photo's pictures, as the engine's drawing expects them. */
export interface PhotoSizes {
  full: Size;
  preview?: Size;
  thumbnail?: Size;
  previewPending?: boolean;
}

const photos = new Map<string, PhotoEntry>();
const pictures = new Map<string, Picture>();
const listeners = new Set<(id: string) => void>();
let sizes: Record<string, PhotoSizes> | null = null;
// The natural sizes the engine was told (its crop protection needs them), as "w×h" by id.
const told = new Map<string, string>();
const toTell = new Map<string, Size>();
let telling = false;

function entry(id: string): PhotoEntry {
  let e = photos.get(id);
  if (!e) {
    e = { pictures: new Map(), pending: false };
    photos.set(id, e);
  }
  return e;
}

// The photo's natural size: that of its full picture once decoded, else the one it was given.
function naturalOf(id: string, e: PhotoEntry): Size | undefined {
  return pictureSize(e.pictures.get(imageKey(id, "f"))) ?? e.full;
}

// Tells the engine the sizes that changed, all at once after the current
// task: a run of photos coming in costs the engine one action, not one each.
function tellSize(id: string, e: PhotoEntry): void {
  const n = naturalOf(id, e);
  if (!n || told.get(id) === `${n.w}×${n.h}`) return;
  toTell.set(id, n);
  if (telling) return;
  telling = true;
  setTimeout(tellNow, 0);
}

function tellNow(): void {
  telling = false;
  if (toTell.size === 0) return;
  try {
    // Spreads of older zines link once their photo's size is known.
    const answer = dispatch<{ redraw?: boolean }>({ a: "photo.sizes", sizes: Object.fromEntries(toTell) });
    if (answer.redraw) revision.value++;
  } catch {
    // The engine is not ready yet: the sizes go with the next change.
    return;
  }
  for (const [id, n] of toTell) told.set(id, `${n.w}×${n.h}`);
  toTell.clear();
}

function changed(id: string): void {
  sizes = null;
  const e = photos.get(id);
  if (e) tellSize(id, e);
  for (const fn of listeners) fn(id);
}

// Whether a picture can be painted now: an element only once it has loaded
// (a broken one would make the painting fail).
function usable(b: Picture): boolean {
  return b instanceof ImageBitmap || (b.complete && b.naturalWidth > 0);
}

/** A picture's size in pixels; none for an element not decoded yet. */
export function pictureSize(b: Picture | undefined): Size | undefined {
  if (!b) return undefined;
  if (b instanceof ImageBitmap) return { w: b.width, h: b.height };
  // An element not decoded yet has no size: it counts once it has.
  return b.naturalWidth > 0 ? { w: b.naturalWidth, h: b.naturalHeight } : undefined;
}

// Lets go of a picture's pixels (and of the bytes an element's object URL keeps).
function release(b: Picture): void {
  if (b instanceof ImageBitmap) b.close();
  else if (b.src.startsWith("blob:")) URL.revokeObjectURL(b.src);
}

/**
 * Gives the table one decoded picture of a photo: `f` full size, `p` preview,
 * `t` thumbnail; `look` names a filtered copy (empty: the plain picture). A
 * picture given again replaces the old one, which is closed.
 */
export function setPhotoImage(id: string, source: ImageSourceCode, bitmap: Picture, look = ""): void {
  const e = entry(id);
  const key = imageKey(id, source, look);
  const old = e.pictures.get(key);
  if (old && old !== bitmap) release(old);
  e.pictures.set(key, bitmap);
  if (source === "p" && !look) e.pending = false;
  if (usable(bitmap)) pictures.set(key, bitmap);
  else {
    pictures.delete(key);
    // It counts once loaded, if it is still the photo's picture by then.
    const loaded = () => {
      if (e.pictures.get(key) !== bitmap || photos.get(id) !== e || !usable(bitmap)) return;
      pictures.set(key, bitmap);
      changed(id);
    };
    (bitmap as HTMLImageElement).addEventListener("load", loaded, { once: true });
  }
  changed(id);
}

/** The natural size of a photo whose full-size picture is not decoded (yet). */
export function setPhotoSize(id: string, w: number, h: number): void {
  entry(id).full = { w, h };
  changed(id);
}

/** Whether a photo's preview is being made: meanwhile the screen may show its thumbnail. */
export function setPhotoPending(id: string, pending: boolean): void {
  entry(id).pending = pending;
  changed(id);
}

/** Whether any photo's preview is still being made. */
export function photosPending(): boolean {
  for (const e of photos.values()) if (e.pending) return true;
  return false;
}

/** Called with the photo's id whenever one of its pictures or sizes changes. */
export function onPhotoChange(fn: (id: string) => void): () => void {
  listeners.add(fn);
  return () => listeners.delete(fn);
}

/** The pictures to paint with, by imageKey. */
export function photoPictures(): ReadonlyMap<string, Picture> {
  return pictures;
}

/**
 * The sizes of every photo that can be drawn, for the draw request. A photo
 * with no known natural size takes that of its biggest picture; one with no
 * picture at all is left out, so it draws as missing.
 */
export function photoSizes(): Record<string, PhotoSizes> {
  if (sizes) return sizes;
  const out: Record<string, PhotoSizes> = {};
  // Only pictures that can be painted count: one still loading is left to its load.
  const painted = (id: string, code: ImageSourceCode) => {
    return pictureSize(pictures.get(imageKey(id, code)));
  };
  for (const [id, e] of photos) {
    const full = painted(id, "f");
    const preview = painted(id, "p");
    const thumbnail = painted(id, "t");
    const natural = full ?? e.full ?? preview ?? thumbnail;
    if (!natural || (!full && !preview && !thumbnail)) continue;
    const s: PhotoSizes = { full: natural };
    if (preview) s.preview = preview;
    if (thumbnail) s.thumbnail = thumbnail;
    if (e.pending && !preview) s.previewPending = true;
    out[id] = s;
  }
  sizes = out;
  return out;
}

// Testing builds let the end-to-end tests see what the table holds.
if (window.__QZ_TESTING__ === true) {
  Object.assign(window, { __QZ_PHOTO_SIZES__: photoSizes });
}

// How the screen finds a photo's picture under a look (the filtered copies).
let screenLooks: LookedPicture | undefined;

export function drawLooksWith(looked: LookedPicture): void {
  screenLooks = looked;
}

/** An engine draw request's list, with the photos the table can draw. */
export function requestList(request: object): unknown[] {
  return drawList({ ...request, images: photoSizes() });
}

/**
 * Replays a draw list with the photos' pictures; photos under a look as
 * `looked` finds them; `kept` for a surface drawn again and again.
 */
export function paintList(
  ctx: Context2D,
  list: unknown[],
  looked: LookedPicture | undefined = screenLooks,
  kept?: ScaledPictures,
): void {
  paint(ctx, list, pictures, looked, kept);
}

/** Draws an engine draw request (a sheet, a page, an export side) onto `ctx` with the photos' pictures. */
export function paintRequest(ctx: Context2D, request: object, kept?: ScaledPictures): void {
  paintList(ctx, requestList(request), screenLooks, kept);
}
