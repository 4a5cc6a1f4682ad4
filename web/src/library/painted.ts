// Pictures the library draws itself with the editor's painter: a page or a
// side on white (JPEG has no transparency, so what the drawing leaves open is
// paper), then encoded.
import { paintRequest } from "../editor/photo_images";
import { readAsDataUrl } from "../pictures/picture_work";

/** An engine draw request painted on a white surface of w × h pixels. */
export function painted(w: number, h: number, request: object): OffscreenCanvas {
  const canvas = new OffscreenCanvas(Math.max(1, Math.round(w)), Math.max(1, Math.round(h)));
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("no 2D canvas");
  ctx.fillStyle = "#ffffff";
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  paintRequest(ctx, request);
  return canvas;
}

export async function jpegUrl(canvas: OffscreenCanvas, quality: number): Promise<string> {
  return readAsDataUrl(await canvas.convertToBlob({ type: "image/jpeg", quality }));
}

export async function jpegBytes(canvas: OffscreenCanvas, quality: number): Promise<Uint8Array<ArrayBuffer>> {
  return new Uint8Array(await (await canvas.convertToBlob({ type: "image/jpeg", quality })).arrayBuffer());
}
