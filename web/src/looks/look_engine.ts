// The engine's pixel routine in a worker: the same WebAssembly the page runs,
// loaded once per worker, whose engine keeps its own caches of colour tables.
const ENGINE_URL = "./engine/quirefold-engine.mjs";

interface PixelEngine {
  lookPixels(requestJson: string, pixels: Uint8ClampedArray): Uint8Array;
}

let loading: Promise<PixelEngine> | null = null;

function engine(): Promise<PixelEngine> {
  loading ??= (async () => {
    // A variable keeps the bundler from following it.
    const mod = (await import(ENGINE_URL)) as { default: () => Promise<{ Engine: new () => PixelEngine }> };
    return new (await mod.default()).Engine();
  })();
  return loading;
}

/** The stack a draw list's look key stands for: its entries' [p, a], in order. */
export function stackOfKey(key: string): object {
  const entries = JSON.parse(key) as [Record<string, unknown>, number][];
  return { on: true, st: entries.map(([p, a]) => ({ p, a })) };
}

/**
 * Passes one photo's RGBA pixels through the stack `key` in place, its grain
 * its own (quick: the quick table, colour only).
 */
export async function lookPixels(pixels: Uint8ClampedArray, w: number, h: number, key: string, photo: string, quick: boolean): Promise<void> {
  const e = await engine();
  pixels.set(e.lookPixels(JSON.stringify({ fx: stackOfKey(key), w, h, photo, quick }), pixels));
}
