// Random numbers for play (the start-page game's spawns and confetti).
// Testing builds let a test seed them, so that a round spawns the same
// floaters on every run.

let draw: () => number = Math.random;

/** A number from 0 up to, not including, 1. */
export function random(): number {
  return draw();
}

// A small, well-mixed generator (mulberry32): enough for play, and the same
// sequence for the same seed everywhere.
function seeded(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

if (window.__QZ_TESTING__ === true) {
  window.__QZ_RANDOM__ = { seed: (n: number) => void (draw = seeded(n)) };
}
