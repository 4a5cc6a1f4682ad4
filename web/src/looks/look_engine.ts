// The engine's pixel routine in a worker: the same WebAssembly the page runs,
// loaded once per worker, which keeps its own caches of colour tables.
const ENGINE_URL = "./engine/quirefold-engine.mjs";

interface PixelEngine {
  stackPixels(pixels: Uint8ClampedArray, w: number, h: number, key: string, photo: string, quick: boolean): Uint8Array;
}

let loading: Promise<PixelEngine> | null = null;

function engine(): Promise<PixelEngine> {
  loading ??= (async () => {
    const mod = (await import(/* a variable keeps the bundler from following it */ ENGINE_URL)) as {
      default: () => Promise<PixelEngine>;
    };
    return mod.default();
  })();
  return loading;
}

/**
 * Passes one photo's RGBA pixels through the stack `key` in place, its grain
 * its own (quick: the quick table, colour only).
 */
export async function lookPixels(pixels: Uint8ClampedArray, w: number, h: number, key: string, photo: string, quick: boolean): Promise<void> {
  const e = await engine();
  pixels.set(e.stackPixels(pixels, w, h, key, photo, quick));
}
