// One filtered picture's pixel work, as a worker does it: the file decoded
// at the size wanted (or its middle square), then the stack's light, colour
// table and grain run by the engine's own routine, so the page's copies
// match the export's and the command line's.
import { lookPixels } from "./look_engine";

export interface LookRequest {
  key: string; // the stack's key: its colour table and texture
  photo: string; // whose grain
  w: number;
  h: number;
  quick: boolean; // the quick table, colour only (the live preview)
  square?: boolean; // the middle square of the picture, w × w
  // Keep the picture as decoded under this name, so the next request for it
  // at the same size only runs the look again.
  keep?: string;
}

// A slider moved in the Filters window passes the same picture through a new
// table at every move: decoding it again each time cost ten times the table.
// The few pictures kept stay within this many pixels (the latest always).
const KEPT_PIXELS = 8_000_000;
const kept = new Map<string, ImageData>();

function keepPicture(name: string, img: ImageData): void {
  kept.delete(name);
  kept.set(name, img);
  let total = 0;
  for (const k of kept.values()) total += k.width * k.height;
  for (const [n, k] of kept) {
    if (total <= KEPT_PIXELS || n === name) break;
    kept.delete(n);
    total -= k.width * k.height;
  }
}

async function decoded(file: Blob, w: number, h: number, square: boolean): Promise<ImageData> {
  const picture = await createImageBitmap(file, { imageOrientation: "from-image" });
  try {
    const canvas = new OffscreenCanvas(w, h);
    const g = canvas.getContext("2d", { willReadFrequently: true });
    if (!g) throw new Error("no 2d context");
    g.imageSmoothingQuality = "high";
    if (square) {
      const side = Math.min(picture.width, picture.height);
      g.drawImage(picture, (picture.width - side) / 2, (picture.height - side) / 2, side, side, 0, 0, w, h);
    } else {
      g.drawImage(picture, 0, 0, w, h);
    }
    return g.getImageData(0, 0, w, h);
  } finally {
    picture.close();
  }
}

async function bitmapOf(img: ImageData): Promise<ImageBitmap> {
  const canvas = new OffscreenCanvas(img.width, img.height);
  const g = canvas.getContext("2d");
  if (!g) throw new Error("no 2d context");
  g.putImageData(img, 0, 0);
  return canvas.transferToImageBitmap();
}

export async function lookCopy(file: Blob, look: LookRequest): Promise<ImageBitmap> {
  const w = look.w;
  const h = look.square ? look.w : look.h;
  const name = look.keep === undefined ? undefined : `${look.keep}|${w}×${h}|${look.square ? "square" : "whole"}`;
  let img = name === undefined ? undefined : kept.get(name);
  img ??= await decoded(file, w, h, look.square === true);
  if (name !== undefined) keepPicture(name, img);
  if (!look.key) return bitmapOf(img);
  return bitmapOf(new ImageData(await lookPixels(img.data, w, h, look.key, look.photo, look.quick), w, h));
}
