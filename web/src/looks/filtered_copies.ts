// The page's filtered copies: each photo passed through a stack's look at a
// working width, made by the encoder workers and kept within a budget. The
// screen never waits for one and never makes one itself: it draws the
// nearest copy there is (or the photo as it is) and queues the right one;
// an export asks for its copies and waits for them. Which widths to make is
// the engine's rule (`filters.copyWidth`); this file holds the bitmaps.
import { signal } from "@preact/signals";
import { view } from "../api/engine";
import { markAll } from "../editor/redraw";
import * as clock from "../platform/clock";
import { filteredCopy } from "./copy_maker";

interface Copy {
  bitmap: ImageBitmap;
  key: string; // the stack's key
  w: number;
  px: number;
  quick: boolean; // a live-preview copy: colour only, from the quick table
}

// Per photo, its copies by "key|width", least recently used first (a Map keeps order).
const copies = new Map<string, Map<string, Copy>>();
let total = 0;
const PER_PHOTO = 2;
const BUDGET = 48_000_000;
// Copies the drawing being prepared holds: the budget may forget them, never close them.
const pinned = new Set<ImageBitmap>();

interface Job {
  photo: string;
  key: string;
  w: number;
  quick: boolean;
  waiters: ((c: Copy | null) => void)[];
}

const queue: Job[] = [];
let running = 0;
const RUNNING_MAX = 2;
let redrawTimer: number | null = null;
const REDRAW_MS = 250;

/** Copies still to be made, for the Filters section's status line. */
export const copiesLeft = signal(0);

// The key the screen last drew a real copy with, so that a photo waiting for
// its new copy keeps its old look rather than flashing back to none.
let lastShown = "";
// The stack keys the screen drew with since the last trim: a queued copy of
// any other key is no longer wanted.
const wanted = new Set<string>();

const copyKey = (key: string, w: number, quick: boolean) => `${key}|${quick ? "q" : ""}${w}`;

function touch(photo: string, ck: string, c: Copy): void {
  const m = copies.get(photo);
  if (!m) return;
  m.delete(ck);
  m.set(ck, c);
}

function free(c: Copy): void {
  total -= c.px;
  if (!pinned.has(c.bitmap)) c.bitmap.close();
}

function drop(photo: string, ck: string): void {
  const m = copies.get(photo);
  const c = m?.get(ck);
  if (!m || !c) return;
  m.delete(ck);
  if (m.size === 0) copies.delete(photo);
  free(c);
}

function keep(photo: string, c: Copy): void {
  let m = copies.get(photo);
  if (!m) copies.set(photo, (m = new Map()));
  const ck = copyKey(c.key, c.w, c.quick);
  if (m.has(ck)) drop(photo, ck);
  m = copies.get(photo) ?? new Map<string, Copy>();
  copies.set(photo, m);
  m.set(ck, c);
  total += c.px;
  while (m.size > PER_PHOTO) drop(photo, m.keys().next().value as string);
  // Oldest first over every photo, never the copy just kept.
  for (const [id, pm] of [...copies]) {
    for (const [k, old] of [...pm]) {
      if (total <= BUDGET) return;
      if (old !== c) drop(id, k);
    }
  }
}

/** The width to make a copy at for a photo drawn `need` pixels wide. */
function widthFor(need: number, natural: number, preview: number, screen: boolean): number {
  return view<number>("filters.copyWidth", { need, natural, preview, screen });
}

function queueJob(photo: string, key: string, w: number, quick: boolean, front = false): Job {
  const found = queue.find((j) => j.photo === photo && j.key === key && j.w === w && j.quick === quick);
  if (found) return found;
  const job: Job = { photo, key, w, quick, waiters: [] };
  if (front) queue.unshift(job);
  else queue.push(job);
  copiesLeft.value = queue.length + running;
  clock.after(0, runJobs);
  return job;
}

function redrawSoon(): void {
  clock.cancel(redrawTimer);
  if (queue.length === 0 && running === 0) {
    redrawTimer = null;
    markAll();
    return;
  }
  redrawTimer = clock.after(REDRAW_MS, () => {
    redrawTimer = null;
    markAll();
  });
}

async function runJob(job: Job): Promise<void> {
  let made: Copy | null = null;
  const ck = copyKey(job.key, job.w, job.quick);
  const have = copies.get(job.photo)?.get(ck);
  if (have) made = have;
  else if (job.waiters.length > 0 || wanted.has(job.key)) {
    try {
      const bitmap = await filteredCopy(job.photo, job.w, job.key, job.quick);
      made = { bitmap, key: job.key, w: bitmap.width, px: bitmap.width * bitmap.height, quick: job.quick };
      keep(job.photo, made);
    } catch {
      // A copy that cannot be made leaves the photo as it is.
      made = null;
    }
  }
  for (const w of job.waiters) w(made);
}

function runJobs(): void {
  while (running < RUNNING_MAX && queue.length > 0) {
    const job = queue.shift() as Job;
    running++;
    void runJob(job).finally(() => {
      running--;
      copiesLeft.value = queue.length + running;
      redrawSoon();
      if (queue.length > 0) clock.after(0, runJobs);
      else if (running === 0) liveEnds();
    });
  }
}

/** A photo's sizes as the resolver needs them. */
export interface PhotoWidths {
  natural: number;
  preview: number;
}

/**
 * The filtered picture the screen draws for a photo under a stack key at
 * `need` pixels wide: the copy of that width, else the narrowest wider one,
 * else a smaller one, else (while the live preview runs) its quick copy,
 * else a copy under the look last shown; none draws the photo as it is.
 * What is missing is queued.
 */
export function screenCopy(photo: string, key: string, need: number, sizes: PhotoWidths): ImageBitmap | undefined {
  wanted.add(key);
  const w = widthFor(need, sizes.natural, sizes.preview, true);
  const m = copies.get(photo);
  const exact = m?.get(copyKey(key, w, false));
  if (exact) {
    touch(photo, copyKey(key, w, false), exact);
    lastShown = key;
    return exact.bitmap;
  }
  if (live) queueJob(photo, key, Math.min(w, LIVE_WIDTH), true, true);
  queueJob(photo, key, w, false);
  let wider: Copy | undefined;
  let smaller: Copy | undefined;
  let quick: Copy | undefined;
  let before: Copy | undefined;
  for (const c of m?.values() ?? []) {
    if (c.key !== key) {
      if (c.key === lastShown && !c.quick) before = c;
      continue;
    }
    if (c.quick) quick = c;
    else if (c.w >= w && (!wider || c.w < wider.w)) wider = c;
    else if (c.w < w) smaller = c;
  }
  const pick = wider ?? (live ? quick : undefined) ?? smaller ?? before;
  if (pick === wider && wider) lastShown = key;
  return pick?.bitmap;
}

/** An export's copy: made now (in the workers) at the width the export needs, pinned until `unpin`. */
export async function exportCopy(photo: string, key: string, need: number, sizes: PhotoWidths): Promise<ImageBitmap | null> {
  const w = widthFor(need, sizes.natural, sizes.preview, false);
  const ck = copyKey(key, w, false);
  const have = copies.get(photo)?.get(ck);
  if (have) {
    pinned.add(have.bitmap);
    return have.bitmap;
  }
  const job = queueJob(photo, key, w, false, true);
  const made = await new Promise<Copy | null>((resolve) => job.waiters.push(resolve));
  if (made) pinned.add(made.bitmap);
  return made?.bitmap ?? null;
}

/** Lets go of the copies an export held; those the budget forgot are closed now. */
export function unpin(bitmaps: Iterable<ImageBitmap>): void {
  const kept = new Set<ImageBitmap>();
  for (const m of copies.values()) for (const c of m.values()) kept.add(c.bitmap);
  for (const b of bitmaps) {
    pinned.delete(b);
    if (!kept.has(b)) b.close();
  }
}

/** Forgets every copy still to be made. */
export function emptyQueue(): void {
  for (const job of queue.splice(0)) for (const w of job.waiters) w(null);
  copiesLeft.value = running;
}

/** Drops every copy (after a look was applied); pinned ones are closed when let go. */
export function dropAllCopies(): void {
  for (const [photo, m] of [...copies]) for (const k of [...m.keys()]) drop(photo, k);
  wanted.clear();
}

// The live preview after Apply: while the new copies are being made, the
// sheets show quick colour-only copies that are fast to make.
const LIVE_WIDTH = 1024;
let live = false;

export function startLivePreview(): void {
  live = true;
  markAll();
}

function liveEnds(): void {
  if (!live) return;
  live = false;
  for (const [photo, m] of [...copies]) for (const [k, c] of [...m]) if (c.quick) drop(photo, k);
  markAll();
}
