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
}

export async function lookCopy(file: Blob, look: LookRequest): Promise<ImageBitmap> {
  const picture = await createImageBitmap(file, { imageOrientation: "from-image" });
  try {
    const w = look.w;
    const h = look.square ? look.w : look.h;
    const canvas = new OffscreenCanvas(w, h);
    const g = canvas.getContext("2d", { willReadFrequently: true });
    if (!g) throw new Error("no 2d context");
    g.imageSmoothingQuality = "high";
    if (look.square) {
      const side = Math.min(picture.width, picture.height);
      g.drawImage(picture, (picture.width - side) / 2, (picture.height - side) / 2, side, side, 0, 0, w, h);
    } else {
      g.drawImage(picture, 0, 0, w, h);
    }
    if (look.key) {
      const img = g.getImageData(0, 0, w, h);
      await lookPixels(img.data, w, h, look.key, look.photo, look.quick);
      g.putImageData(img, 0, 0);
    }
    return canvas.transferToImageBitmap();
  } finally {
    picture.close();
  }
}
