// What the store knows of each open zine between saves, by the zine's key
// (the engine's `openKey`, which lasts as long as its tab). Never written:
// it is rebuilt when a zine is opened from the store.
import { signal } from "@preact/signals";
import { view } from "../api/engine";

export interface CardPictures {
  key: string; // the engine's cardKey they were drawn for
  th: string;
  tc: string;
}

export interface SaveState {
  running: Promise<boolean> | null;
  // A forced tick came while a save ran: save again after it, if still needed.
  again: boolean;
  // The signature first seen changed, and when (for the quiet period).
  pending: { sig: string; since: number } | null;
  // Photo files known to be in the zine's p/ folder: each is written once.
  onDisk: Set<string>;
  card: CardPictures | null;
  // Stamps of zine.json and card.json as this window last wrote or read them;
  // a write against a stale stamp is refused, so another window's save is
  // never overwritten.
  stamps: Map<string, string>;
  failed: string | null; // the last failed save's message
}

export interface OpenZine {
  key: string;
  zid: string;
  name: string;
  needs: boolean;
  empty: boolean;
  sig: string;
}

const states = new Map<string, SaveState>();

/** Raised whenever a save starts or ends, for the status in the top bar. */
export const saveRevision = signal(0);

export function stateOf(key: string): SaveState {
  let s = states.get(key);
  if (!s) {
    s = { running: null, again: false, pending: null, onDisk: new Set(), card: null, stamps: new Map(), failed: null };
    states.set(key, s);
  }
  return s;
}

/** The open zines as the store sees them, in tab order. */
export function openZines(): OpenZine[] {
  return view<OpenZine[]>("store.zines");
}

/** The zine's place among the open zines now, or -1 once its tab has closed. */
export function indexOfKey(key: string): number {
  return openZines().findIndex((z) => z.key === key);
}

/** Whether some open zine's last save failed. */
export function anyFailed(): boolean {
  for (const s of states.values()) if (s.failed) return true;
  return false;
}

/** Forgets the zines whose tabs have closed (their failures go with them). */
export function forgetClosed(): void {
  const open = new Set(openZines().map((z) => z.key));
  for (const key of states.keys()) if (!open.has(key)) states.delete(key);
}
