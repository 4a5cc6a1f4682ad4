// The store's sense of time. The auto-save clock ticks once a second on the
// page's own timer; testing builds can take the clock over and move it by
// hand, so that "three seconds later" needs no waiting.
let manual: number | null = null;

export function now(): number {
  return manual ?? Date.now();
}

/** Testing: time stands at `ms` until moved (null gives the real clock back). */
export function holdTime(ms: number | null): void {
  manual = ms;
}

export function timeHeld(): boolean {
  return manual !== null;
}
