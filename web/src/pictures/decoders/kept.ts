// What the decoders hand back: converted files, named, ready to go in as
// ordinary pictures.

/** Encodes an RGBA raster as a file of the given type (JPEG at quality 0.92). */
export async function rasterFile(
  rgba: Uint8ClampedArray<ArrayBuffer>,
  w: number,
  h: number,
  name: string,
  type: "image/jpeg" | "image/png",
): Promise<File> {
  const canvas = new OffscreenCanvas(w, h);
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("no 2d context");
  ctx.putImageData(new ImageData(rgba, w, h), 0, 0);
  const blob = await canvas.convertToBlob(type === "image/jpeg" ? { type, quality: 0.92 } : { type });
  // Converted files are new: no file time of their own.
  return new File([blob], name, { type, lastModified: 0 });
}

const loaded = new Map<string, Promise<unknown>>();

/** Loads a module shipped beside the bundle in lib/, once; a failed load is tried again next time. */
export function libModule<T>(file: string): Promise<T> {
  let p = loaded.get(file);
  if (!p) {
    const url = new URL(`./lib/${file}`, import.meta.url).href;
    p = import(url).catch(() => {
      loaded.delete(file);
      throw new Error("library failed to load");
    });
    loaded.set(file, p);
  }
  return p as Promise<T>;
}
