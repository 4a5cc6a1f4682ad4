// The engine runs in the page as WebAssembly; this wraps its string calls
// in JSON so that the rest of the page deals in values.
import type createQuirefoldEngine from "./quirefold_engine";
import type { EngineInstance, EngineModule } from "./quirefold_engine";
import { measureText } from "../draw/canvas_painter";

// Beside the bundle; a variable keeps the bundler from following it.
const ENGINE_URL = "./engine/quirefold-engine.mjs";

let engineModule: EngineModule | null = null;
let engine: EngineInstance | null = null;
let loading: Promise<EngineInstance> | null = null;

/** Loads the engine once; later calls answer the same instance. */
export function loadEngine(): Promise<EngineInstance> {
  if (!loading) {
    loading = (async () => {
      const mod = (await import(ENGINE_URL)) as { default: typeof createQuirefoldEngine };
      engineModule = await mod.default();
      engine = new engineModule.Engine();
      return engine;
    })();
  }
  return loading;
}

function ready(): EngineInstance {
  if (!engine) throw new Error("The engine is not loaded yet.");
  return engine;
}

function parse<T>(text: string): T {
  const v = JSON.parse(text) as unknown;
  if (v && typeof v === "object" && !Array.isArray(v) && "error" in v) {
    throw new Error(String((v as { error: unknown }).error));
  }
  return v as T;
}

export type Action = { a: string } & Record<string, unknown>;

/** Ms since 1970 from a file's own record of when it was taken (its first bytes), 0 when none. */
export function exifDate(head: Uint8Array): number {
  if (!engineModule) throw new Error("The engine is not loaded yet.");
  return engineModule.exifDate(head);
}

/** The size a picture's header declares, [w, h], or null when it declares none. */
export function declaredSize(head: Uint8Array): [number, number] | null {
  if (!engineModule) throw new Error("The engine is not loaded yet.");
  return engineModule.declaredSize(head);
}

export function dispatch<T = Record<string, unknown>>(action: Action): T {
  return parse<T>(ready().dispatch(JSON.stringify(action)));
}

export function view<T = unknown>(name: string, args: object = {}): T {
  return parse<T>(ready().view(name, JSON.stringify(args)));
}

/** A pointer, wheel or key event on the current sheet; answers what the page should do about it. */
export function pointer<T = Record<string, unknown>>(event: object): T {
  return parse<T>(ready().pointer(JSON.stringify(event)));
}

/** A drawing as a draw list; texts are measured by the canvas that will replay it. */
export function drawList(req: object): unknown[] {
  return parse<unknown[]>(ready().drawList(JSON.stringify(req), measureText));
}

/** A photo's small copy measured for its look: a file of the batch ({index, time}) or a photo in Pictures ({kept}). */
export function measureLook(
  which: { index: number; time?: number } | { kept: string },
  copy: { data: Uint8ClampedArray; width: number; height: number },
): { vector: number[]; sharp: number } {
  return parse(ready().measureLook(JSON.stringify({ ...which, w: copy.width, h: copy.height }), copy.data));
}

/** The export PDF from the planned pages' sizes and their JPEGs joined in order. */
export function pdf(pages: { w: number; h: number; pw: number; ph: number; n: number }[], jpegs: Uint8Array): Uint8Array {
  return ready().pdf(JSON.stringify({ pages }), jpegs);
}

/** A .zine file read whole from its bytes: the manifest and, with `full`, each photo's bytes in `bank` order. */
export function zineRead(
  file: Uint8Array,
  full: boolean,
): { manifest: Record<string, unknown>; photos: Uint8Array<ArrayBuffer>[] } {
  const got = ready().zineRead(file, full);
  const answer = parse<{ manifest: Record<string, unknown>; photos: { n: number }[] }>(got.answer);
  const bytes = got.bytes as Uint8Array<ArrayBuffer>;
  const photos: Uint8Array<ArrayBuffer>[] = [];
  let at = 0;
  for (const p of answer.photos) {
    photos.push(bytes.subarray(at, at + p.n));
    at += p.n;
  }
  return { manifest: answer.manifest, photos };
}

/** The .zine file of a zine from its drawn preview pages and its photos' bytes (see the engine's front door). */
export function zineBlob(
  request: object,
  bytes: Uint8Array,
): { answer: Record<string, unknown>; bytes: Uint8Array<ArrayBuffer> } {
  const got = ready().zineBlob(JSON.stringify(request), bytes);
  return { answer: parse<Record<string, unknown>>(got.answer), bytes: got.bytes as Uint8Array<ArrayBuffer> };
}
