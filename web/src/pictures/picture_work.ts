// What the background encoder does with one request: decode a file (turned
// as its camera says) or take a decoded picture, and answer smaller copies.
// The worker runs it; the page runs it itself when no worker can.
import { lookCopy, type LookRequest } from "../looks/look_work";

export interface EncodeRequest {
  id: number;
  bitmap?: ImageBitmap; // a decoded picture (the worker closes it)
  file?: Blob; // or a file to decode here
  px: number; // the longer side wanted; never enlarged; 0: no small copy (a file's preview only)
  dataUrl?: string; // "image/jpeg" or "image/png": also answer the picture as a data URL
  quality?: number; // of that data URL when a JPEG; 0.8 unless given
  previewPx?: number; // a file: also a larger copy this long, as JPEG bytes
  look?: LookRequest; // a file: instead, a copy through a look (answered as `bitmap`)
}

export interface EncodeAnswer {
  id: number;
  bitmap?: ImageBitmap;
  dataUrl?: string;
  preview?: Blob; // JPEG, quality 0.9, on white
  pw?: number; // its size
  ph?: number;
  w?: number; // a file: the decoded picture's size
  h?: number;
  error?: string;
}

/** A w × h picture brought down to at most `px` on its longer side (never enlarged, at least 1 × 1). */
export function fitted(w: number, h: number, px: number): { w: number; h: number } {
  const k = Math.min(1, px / Math.max(w, h));
  return { w: Math.max(1, Math.round(w * k)), h: Math.max(1, Math.round(h * k)) };
}

/** A blob as a data: URL. */
export function readAsDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error ?? new Error("read failed"));
    r.readAsDataURL(blob);
  });
}

function smaller(
  source: ImageBitmap,
  px: number,
  white = false,
): { canvas: OffscreenCanvas; g: OffscreenCanvasRenderingContext2D } {
  const size = fitted(source.width, source.height, px);
  const canvas = new OffscreenCanvas(size.w, size.h);
  const g = canvas.getContext("2d");
  if (!g) throw new Error("no 2d context");
  if (white) {
    g.fillStyle = "#fff";
    g.fillRect(0, 0, size.w, size.h);
  }
  g.imageSmoothingQuality = "high";
  g.drawImage(source, 0, 0, size.w, size.h);
  return { canvas, g };
}

export async function encode(req: EncodeRequest): Promise<EncodeAnswer> {
  if (req.look && req.file) return { id: req.id, bitmap: await lookCopy(req.file, req.look) };
  let source = req.bitmap;
  if (!source && req.file) source = await createImageBitmap(req.file, { imageOrientation: "from-image" });
  if (!source) throw new Error("nothing to encode");
  const answer: EncodeAnswer = { id: req.id };
  try {
    if (req.file) {
      answer.w = source.width;
      answer.h = source.height;
      // JPEG bytes rather than pixels: the page decodes them into a picture
      // whose pixels the browser may drop and decode again.
      if (req.previewPx) {
        const { canvas } = smaller(source, req.previewPx, true);
        // The pixels go before the encoding starts: with the source still
        // held, that is one full picture's worth less per worker.
        answer.pw = canvas.width;
        answer.ph = canvas.height;
        if (!req.px) {
          source.close();
          source = undefined;
        }
        answer.preview = await canvas.convertToBlob({ type: "image/jpeg", quality: 0.9 });
      }
    }
    if (!source || !req.px) return answer;
    const { canvas, g } = smaller(source, req.px);
    answer.bitmap = canvas.transferToImageBitmap();
    if (req.dataUrl) {
      // transferToImageBitmap emptied the canvas: draw the small picture again.
      g.drawImage(answer.bitmap, 0, 0);
      const blob = await canvas.convertToBlob({ type: req.dataUrl, quality: req.quality ?? 0.8 });
      answer.dataUrl = await readAsDataUrl(blob);
    }
  } finally {
    source?.close();
  }
  return answer;
}
