// TIFF files: every page (at most 60) becomes a PNG photo.
import { view } from "../../api/engine";
import { checkPictureSize } from "../picture_limit";
import { rasterFile } from "./kept";

type Utif = typeof import("utif2");
let lib: Promise<Utif> | null = null;
function need(): Promise<Utif> {
  // The decoder brings its zlib inflater for Deflate pages along.
  lib ??= import("utif2")
    .then((m) => ((m as unknown as { default?: Utif }).default ?? m) as Utif)
    .catch(() => {
      lib = null;
      throw new Error("library failed to load");
    });
  return lib;
}

/** Turns a raster stored with the given orientation (1–8) upright. */
export function upright(
  rgba: Uint8ClampedArray<ArrayBuffer>,
  w: number,
  h: number,
  orientation: number,
): { rgba: Uint8ClampedArray<ArrayBuffer>; w: number; h: number } {
  if (!(orientation >= 2 && orientation <= 8)) return { rgba, w, h };
  const swap = orientation >= 5;
  const ow = swap ? h : w;
  const oh = swap ? w : h;
  const dst = new Uint8ClampedArray(rgba.length);
  const src32 = new Uint32Array(rgba.buffer, rgba.byteOffset, w * h);
  const dst32 = new Uint32Array(dst.buffer);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      let dx: number, dy: number;
      switch (orientation) {
        case 2: dx = w - 1 - x; dy = y; break;
        case 3: dx = w - 1 - x; dy = h - 1 - y; break;
        case 4: dx = x; dy = h - 1 - y; break;
        case 5: dx = y; dy = x; break;
        case 6: dx = h - 1 - y; dy = x; break;
        case 7: dx = h - 1 - y; dy = w - 1 - x; break;
        default: dx = y; dy = w - 1 - x; break;
      }
      dst32[dy * ow + dx] = src32[y * w + x];
    }
  }
  return { rgba: dst, w: ow, h: oh };
}

export async function tiffFiles(file: File): Promise<File[]> {
  const UTIF = await need();
  const buf = await file.arrayBuffer();
  const dirs = UTIF.decode(buf);
  const plan = view<{ taken: number; names: string[] }>("pictures.convert", {
    kind: "tiff",
    file: file.name,
    found: dirs.length,
  });
  const out: File[] = [];
  for (const ifd of dirs) {
    if (out.length >= plan.taken) break;
    // The page's size from its tags, before a pixel of it is decoded.
    const tags = ifd as unknown as Record<string, number[] | undefined>;
    checkPictureSize(Number(tags.t256?.[0] ?? 0), Number(tags.t257?.[0] ?? 0));
    UTIF.decodeImage(buf, ifd);
    const w = ifd.width;
    const h = ifd.height;
    if (!w || !h) continue;
    const turned = upright(new Uint8ClampedArray(UTIF.toRGBA8(ifd)), w, h, Number((ifd as unknown as Record<string, number[] | undefined>).t274?.[0] ?? 1));
    out.push(await rasterFile(turned.rgba, turned.w, turned.h, plan.names[out.length], "image/png"));
  }
  return out;
}
