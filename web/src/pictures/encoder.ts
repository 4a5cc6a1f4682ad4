// The page's side of the background encoder: one worker, requests matched to
// answers by id.
import type { EncodeAnswer, EncodeRequest } from "./encoder_worker";

let worker: Worker | null = null;
let nextId = 1;
const waiting = new Map<number, { resolve: (a: EncodeAnswer) => void; reject: (e: Error) => void }>();

function encoder(): Worker {
  if (!worker) {
    worker = new Worker("./encoder_worker.js", { type: "module" });
    worker.onmessage = (e: MessageEvent<EncodeAnswer>) => {
      const w = waiting.get(e.data.id);
      if (!w) return;
      waiting.delete(e.data.id);
      if (e.data.error !== undefined) w.reject(new Error(e.data.error));
      else w.resolve(e.data);
    };
    worker.onerror = (e) => {
      // A worker that fails to start fails every request waiting on it.
      for (const w of waiting.values()) w.reject(new Error(e.message || "the encoder failed"));
      waiting.clear();
    };
  }
  return worker;
}

/**
 * A copy of `source` at most `px` on its longer side, made in the worker;
 * with `dataUrl`, also that copy as a data URL of the type given.
 */
export async function scaled(source: ImageBitmap, px: number, dataUrl?: string): Promise<EncodeAnswer> {
  // The worker takes the bitmap it is given, so it gets a copy of its own.
  const bitmap = await createImageBitmap(source);
  const id = nextId++;
  return new Promise<EncodeAnswer>((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    const req: EncodeRequest = { id, bitmap, px, dataUrl };
    encoder().postMessage(req, [bitmap]);
  });
}
