// The engine's pixel routine in a worker: the same WebAssembly the page runs,
// loaded once per worker, which keeps its own caches of colour tables.
const ENGINE_URL = "./engine/quirefold-engine.mjs";

interface PixelEngine {
  stackPixels(pixels: Uint8ClampedArray, w: number, h: number, key: string, photo: string, quick: boolean): Uint8Array<ArrayBuffer>;
}

let loading: Promise<PixelEngine> | null = null;

function engine(): Promise<PixelEngine> {
  loading ??= (async () => {
    // A variable keeps the bundler from following it.
    const mod = (await import(ENGINE_URL)) as { default: () => Promise<PixelEngine> };
    return mod.default();
  })();
  return loading;
}

/**
 * One photo's RGBA pixels through the stack `key`, its grain its own (quick:
 * the quick table, colour only), as new pixels: the ones given are left as
 * they are.
 */
export async function lookPixels(
  pixels: Uint8ClampedArray,
  w: number,
  h: number,
  key: string,
  photo: string,
  quick: boolean,
): Promise<Uint8ClampedArray<ArrayBuffer>> {
  const e = await engine();
  const out = e.stackPixels(pixels, w, h, key, photo, quick);
  return new Uint8ClampedArray(out.buffer, out.byteOffset, out.length);
}
