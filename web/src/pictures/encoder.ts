// The page's side of the background encoders: a few workers, requests
// matched to answers by id. A photo's file is best handed over as it is:
// the worker decodes it, so the page never holds (or moves) its full pixels.
import type { LookRequest } from "../looks/look_work";
import { encode, type EncodeAnswer, type EncodeRequest } from "./picture_work";

interface Waiting {
  resolve: (a: EncodeAnswer) => void;
  reject: (e: Error) => void;
}

const workers: Worker[] = [];
const load: number[] = [];
let nextId = 1;
const waiting = new Map<number, Waiting>();
// Once a worker has failed (or none can start), the page does the work itself.
let gone = false;

// A request the workers could not take: not the file's fault.
class EncoderGone extends Error {}

// Decoding a large photo takes a worker a tenth of a second: one worker a
// core shares the work, the page's own thread left free, and no more than
// eight, each holding a decoded photo at a time.
export const ENCODERS = Math.max(1, Math.min(8, (navigator.hardwareConcurrency || 2) - 1));

function startWorker(n: number): Worker {
  const w = new Worker("./encoder_worker.js", { type: "module" });
  w.onmessage = (e: MessageEvent<EncodeAnswer>) => {
    const got = waiting.get(e.data.id);
    if (!got) return;
    waiting.delete(e.data.id);
    load[n]--;
    if (e.data.error !== undefined) got.reject(new Error(e.data.error));
    else got.resolve(e.data);
  };
  w.onerror = (e) => {
    // A failed worker is never used again, and neither are the others: what
    // waits on any of them is done on the page.
    gone = true;
    for (const [id, got] of waiting) {
      waiting.delete(id);
      got.reject(new EncoderGone(e.message || "the encoder failed"));
    }
    for (const w of workers) w?.terminate();
  };
  return w;
}

// The last worker keeps the pictures a request asks to keep (the Filters
// window's preview, a slider moving over it) and takes nothing else while
// there are others, so a filtered copy being made never holds up the next
// move; the others share the rest, the least busy first. Started when first
// needed.
function encoder(keeps: boolean): number {
  const keeper = ENCODERS - 1;
  let best = keeps ? keeper : 0;
  if (!keeps) for (let n = 1; n < keeper; n++) if ((load[n] ?? 0) < (load[best] ?? 0)) best = n;
  if (!workers[best]) {
    workers[best] = startWorker(best);
    load[best] = 0;
  }
  return best;
}

function ask(req: Omit<EncodeRequest, "id">, transfer: Transferable[]): Promise<EncodeAnswer> {
  const id = nextId++;
  let n: number;
  try {
    if (gone || typeof Worker === "undefined") throw new EncoderGone("no background encoder");
    n = encoder(req.look?.keep !== undefined);
  } catch (e) {
    gone = true;
    return Promise.reject(e instanceof EncoderGone ? e : new EncoderGone(String(e)));
  }
  return new Promise<EncodeAnswer>((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    load[n]++;
    workers[n].postMessage({ ...req, id }, transfer);
  });
}

/**
 * A photo's file decoded in a worker (turned as its camera says): answers
 * its natural size (`w`, `h`), a copy at most `px` on its longer side (with
 * `dataUrl`, also as a data URL of that type and `quality`; none when `px` is
 * 0), and with `previewPx` a larger copy on white as JPEG bytes (`preview`,
 * of size `pw` × `ph`). A file that cannot be decoded fails with the
 * browser's own message.
 */
export function scaledFile(
  file: Blob,
  px: number,
  o: { dataUrl?: string; quality?: number; previewPx?: number } = {},
): Promise<EncodeAnswer> {
  return ask({ file, px, ...o }, []).catch((e: unknown) => {
    if (!(e instanceof EncoderGone)) throw e;
    return encode({ id: 0, file, px, ...o });
  });
}

/** A photo's file (or preview) through a look, made in a worker (on the page when none can). */
export async function lookedFile(file: Blob, look: LookRequest): Promise<ImageBitmap> {
  const a = await ask({ file, px: 0, look }, []).catch((e: unknown) => {
    if (!(e instanceof EncoderGone)) throw e;
    return encode({ id: 0, file, px: 0, look });
  });
  if (!a.bitmap) throw new Error("no filtered copy");
  return a.bitmap;
}
