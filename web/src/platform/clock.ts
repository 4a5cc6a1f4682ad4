// The page's clock: the time gestures are measured in, and the timers and
// frames that carry the page past its pauses (the checkpoint after an
// action, the crop's settling, a glide, the busy sign's delay, a message's
// stay). Testing builds let a test hold it and move it on by hand, so that
// what depends on time runs the same however loaded the machine is.

type Due = { at: number; fn: () => void; real: number | null; frame: boolean };

// Frames while the clock is held come at this pace, as a display would give them.
const FRAME_MS = 16;

// A test that must time the start itself asks for the clock held from the first.
let held: number | null = window.__QZ_TESTING__ === true && window.__QZ_HOLD_CLOCK__ === true ? performance.now() : null;
let nextId = 1;
const waiting = new Map<number, Due>();

/** Milliseconds on a steady clock (since the page began). */
export function now(): number {
  return held ?? performance.now();
}

// The calendar time when the steady clock read zero.
const ORIGIN = Date.now() - performance.now();

/**
 * Milliseconds since 1970 as the page's clock has it: the calendar moves with
 * a held clock, so that what is due after half an hour is due when a test
 * moves the clock on by half an hour.
 */
export function wallNow(): number {
  return Math.round(ORIGIN + now());
}

function arm(id: number, d: Due): void {
  const fire = () => {
    waiting.delete(id);
    d.fn();
  };
  d.real = d.frame ? requestAnimationFrame(fire) : window.setTimeout(fire, Math.max(0, d.at - now()));
}

function disarm(d: Due): void {
  if (d.real === null) return;
  if (d.frame) cancelAnimationFrame(d.real);
  else window.clearTimeout(d.real);
  d.real = null;
}

function schedule(at: number, fn: () => void, frame: boolean): number {
  const id = nextId++;
  const d: Due = { at, fn, real: null, frame };
  waiting.set(id, d);
  if (held === null) arm(id, d);
  return id;
}

/** Runs `fn` once `ms` have passed; answers the id that `cancel` takes. */
export function after(ms: number, fn: () => void): number {
  return schedule(now() + ms, fn, false);
}

/** Runs `fn` at the next display frame; answers the id that `cancel` takes. */
export function nextFrame(fn: () => void): number {
  return schedule(now() + FRAME_MS, fn, true);
}

/** Forgets a timer or frame that has not run yet. */
export function cancel(id: number | null): void {
  if (id === null) return;
  const d = waiting.get(id);
  if (!d) return;
  disarm(d);
  waiting.delete(id);
}

// A macrotask between two timers, so that the promises the first one
// settled have run before the next one fires.
const settle = () => new Promise<void>((r) => window.setTimeout(r, 0));

/** Testing builds: stops the clock; from then on only `advance` moves it. */
function hold(): void {
  if (held !== null) return;
  held = performance.now();
  for (const d of waiting.values()) disarm(d);
}

/** Testing builds: moves the held clock on, running each timer and frame that falls due, in order. */
async function advance(ms: number): Promise<void> {
  if (held === null) throw new Error("The clock is not held.");
  const end = held + ms;
  for (;;) {
    let first: [number, Due] | null = null;
    for (const entry of waiting) if (entry[1].at <= end && (!first || entry[1].at < first[1].at)) first = entry;
    if (!first) break;
    const [id, d] = first;
    waiting.delete(id);
    held = Math.max(held, d.at);
    d.fn();
    await settle();
  }
  held = end;
  await settle();
}

if (window.__QZ_TESTING__ === true) {
  window.__QZ_CLOCK__ = { hold, advance, now, after };
}
