// Trip names from their positions, looked up one at a time while the photo
// window is open and kept for good in the page's object store, about a
// kilometre to a key.
import { storeGet, storeSet } from "../editor/object_store";
import { LANG } from "../i18n/tx";
import * as clock from "../platform/clock";
import { geocode, type Place } from "../platform/photos";

export interface PlaceName {
  n: string;
  s: string;
}

const STORE_KEY = "geo";
const WRITE_AFTER_MS = 1500;
const RETRY_AFTER_MS = 20000;

let cache: Map<string, PlaceName | null> | null = null;
let writeTimer: number | null = null;
let waitTimer: number | null = null;
let pumping = false;
let open = false;
const queue: { key: string; lat: number; lon: number; done: () => void }[] = [];

export const placeKey = (lat: number, lon: number) => `${lat.toFixed(2)},${lon.toFixed(2)}`;

// Country codes shown as names in the interface's language.
function countryName(code: string): string {
  if (!/^[A-Z]{2}$/.test(code)) return code;
  try {
    return new Intl.DisplayNames([LANG], { type: "region" }).of(code) ?? code;
  } catch {
    return code;
  }
}

export function nameRecord(p: Place): PlaceName {
  const parts: string[] = [];
  for (const part of [p.area && p.name === p.area ? p.town : "", p.region, countryName(p.country)])
    if (part && part !== p.name && !parts.includes(part)) parts.push(part);
  return { n: p.name, s: parts.join(", ") };
}

/** Reads the kept names once. */
export async function loadPlaceNames(): Promise<void> {
  if (cache) return;
  const kept = await storeGet<Record<string, PlaceName | null>>(STORE_KEY);
  cache = new Map(kept && typeof kept === "object" ? Object.entries(kept) : []);
}

/** The name kept for a position: a record, null (no name there), or undefined (not looked up yet). */
export function placeName(lat: number, lon: number): PlaceName | null | undefined {
  return cache?.get(placeKey(lat, lon));
}

function scheduleWrite(): void {
  clock.cancel(writeTimer);
  writeTimer = clock.after(WRITE_AFTER_MS, () => {
    writeTimer = null;
    if (cache) void storeSet(STORE_KEY, Object.fromEntries(cache));
  });
}

/** Queues the look-up of a position not yet named; `done` is called once it is. */
export function askPlace(lat: number, lon: number, done: () => void): void {
  const key = placeKey(lat, lon);
  if (!cache || cache.has(key) || queue.some((j) => j.key === key)) return;
  queue.push({ key, lat, lon, done });
  void pump();
}

async function pump(): Promise<void> {
  if (pumping || !open || waitTimer !== null) return;
  pumping = true;
  try {
    while (open && queue.length && cache) {
      const job = queue[0];
      if (cache.has(job.key)) {
        queue.shift();
        job.done();
        continue;
      }
      let answer: Place | null;
      try {
        answer = await geocode(job.lat, job.lon);
      } catch {
        // The job stays first; the pump starts again after the pause.
        waitTimer = clock.after(RETRY_AFTER_MS, () => {
          waitTimer = null;
          void pump();
        });
        return;
      }
      if (!open) return;
      queue.shift();
      cache.set(job.key, answer ? nameRecord(answer) : null);
      scheduleWrite();
      job.done();
    }
  } finally {
    pumping = false;
  }
}

/** The window opened: look-ups may run. */
export function startPlaceNames(): void {
  open = true;
}

/** The window closed: what is queued is dropped, what is known is kept. */
export function stopPlaceNames(): void {
  open = false;
  queue.length = 0;
  clock.cancel(waitTimer);
  waitTimer = null;
}
