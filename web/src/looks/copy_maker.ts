// Where a filtered picture of a photo comes from: its preview when that is
// wide enough, else the file it came in as; made by the encoder workers.
import { photoPictures, photoSizes, pictureSize } from "../editor/photo_images";
import { imageKey } from "../draw/canvas_painter";
import { keptFile } from "../pictures/kept_files";
import { lookedFile } from "../pictures/encoder";

// The bytes behind each preview element, fetched once: a slider moving over
// the Filters window's preview asks for them at every move.
const previewFiles = new WeakMap<HTMLImageElement, { src: string; file: Promise<Blob> }>();

// The photo's preview as bytes (its picture is an element on a blob URL), when it is at least `w` wide.
async function previewBytes(photo: string, w: number): Promise<Blob | null> {
  const p = photoPictures().get(imageKey(photo, "p"));
  const size = pictureSize(p);
  if (!(p instanceof HTMLImageElement) || !size || size.w < w || !p.src.startsWith("blob:")) return null;
  const known = previewFiles.get(p);
  if (known?.src === p.src) return known.file;
  const file = fetch(p.src).then((r) => r.blob());
  previewFiles.set(p, { src: p.src, file });
  // A failed fetch is tried again next time.
  file.catch(() => previewFiles.delete(p));
  return file;
}

/** The photo's natural size as the table knows it. */
export function naturalSize(photo: string): { w: number; h: number } | null {
  const pics = photoPictures();
  return pictureSize(pics.get(imageKey(photo, "f"))) ?? photoSizes()[photo]?.full ?? null;
}

async function sourceOf(photo: string, w: number): Promise<Blob> {
  const file = (await previewBytes(photo, w)) ?? keptFile(photo);
  if (!file) throw new Error("no picture of this photo");
  return file;
}

/** A copy of the photo `w` wide through the stack `key` (empty: as it is). */
export async function filteredCopy(photo: string, w: number, key: string, quick: boolean): Promise<ImageBitmap> {
  const n = naturalSize(photo);
  if (!n) throw new Error("no size for this photo");
  const h = Math.max(1, Math.round((n.h * w) / n.w));
  return lookedFile(await sourceOf(photo, w), { key, photo, w, h, quick });
}

/**
 * For the Filters window: the photo at most `px` wide (or its middle square)
 * through `key`; with `keep`, one worker keeps the picture decoded for the
 * next look on it (the preview, while sliders move).
 */
export async function lookPicture(
  photo: string,
  key: string,
  px: number,
  o: { quick: boolean; square?: boolean; keep?: boolean },
): Promise<ImageBitmap> {
  const n = naturalSize(photo);
  if (!n) throw new Error("no size for this photo");
  const w = Math.max(1, Math.min(px, o.square ? Math.min(n.w, n.h) : n.w));
  const h = Math.max(1, Math.round((n.h * w) / n.w));
  const need = o.square ? Math.ceil((w * n.w) / Math.min(n.w, n.h)) : w;
  const file = await sourceOf(photo, need);
  // The preview and the file it came from are told apart by their sizes.
  const keep = o.keep ? `${photo}:${file.size}` : undefined;
  return lookedFile(file, { key, photo, w, h, quick: o.quick, square: o.square, keep });
}

/** The photo as it is, from the picture the preview keeps. */
export function plainPicture(photo: string, px: number): Promise<ImageBitmap> {
  return lookPicture(photo, "", px, { quick: true, keep: true });
}
