// The small copies Match one style and the look order measure: a picture
// drawn 192 pixels wide (height in proportion), and the looks of photos
// already in Pictures, measured once from the best picture at hand.
import { measureLook } from "../api/engine";
import { imageKey } from "../draw/canvas_painter";
import { photoPictures, pictureSize, type Picture } from "../editor/photo_images";

export const LOOK_COPY_WIDTH = 192;

/** The picture's 192-pixel copy as pixels, or null when it has no size. */
export function lookCopy(picture: CanvasImageSource & Picture): ImageData | null {
  const size = pictureSize(picture);
  if (!size || size.w <= 0 || size.h <= 0) return null;
  const w = LOOK_COPY_WIDTH;
  const h = Math.max(1, Math.round((size.h * w) / size.w));
  const canvas = new OffscreenCanvas(w, h);
  const ctx = canvas.getContext("2d", { willReadFrequently: true });
  if (!ctx) return null;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(picture, 0, 0, w, h);
  return ctx.getImageData(0, 0, w, h);
}

// Looks of Pictures' photos by id: a photo's look never changes.
const keptLooks = new Map<string, number[]>();

/** `smBank`: a photo in Pictures measured from its preview, else its full picture; null when neither is at hand. */
export function keptLook(id: string): number[] | null {
  const known = keptLooks.get(id);
  if (known) return known;
  const pictures = photoPictures();
  const picture = (["p", "f"] as const).map((code) => pictures.get(imageKey(id, code))).find((p) => p);
  const copy = picture ? lookCopy(picture) : null;
  if (!copy) return null;
  try {
    const { vector } = measureLook({ kept: id }, copy);
    keptLooks.set(id, vector);
    return vector;
  } catch {
    return null; // a picture the engine refuses to measure has no look, as one not decoded
  }
}
