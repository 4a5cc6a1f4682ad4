// The engine's pixel routine in a worker: the same WebAssembly the page runs,
// loaded once per worker, which keeps its own caches of colour tables.
const ENGINE_URL = "./engine/quirefold-engine.mjs";

interface PixelEngine {
  lookPixels(pixels: Uint8ClampedArray, w: number, h: number, key: string, quick: boolean): Uint8Array;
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

/** Passes RGBA pixels through the stack `key` in place (quick: its quick table, colour only). */
export async function lookPixels(pixels: Uint8ClampedArray, w: number, h: number, key: string, quick: boolean): Promise<void> {
  const e = await engine();
  pixels.set(e.lookPixels(pixels, w, h, key, quick));
}
