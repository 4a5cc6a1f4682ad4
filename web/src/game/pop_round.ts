// The rules of Zine Pop: a round's time, its spawns, its floaters and its
// score. No page and no clock here: the times and the random numbers come in,
// so a round plays the same for the same inputs.

export type Kind = "zine" | "gold" | "jam";

export interface Floater {
  id: number;
  kind: Kind;
  symbol: string;
  colour: string;
  /** Left edge and top, px within the game area. */
  x: number;
  y: number;
  /** Upward speed, px/s. */
  v: number;
  phase: number;
  /** Degrees. */
  base: number;
  popped: boolean;
}

export interface Round {
  score: number;
  multiplier: number;
  lastPop: number;
  start: number;
  /** Length of the round in ms from its start; gold lengthens it. */
  end: number;
  nextSpawn: number;
  floaters: Floater[];
  nextId: number;
}

export interface Hit {
  points: number;
  word: string;
  colour: string;
}

export const ROUND_MS = 30000;
export const COMBO_MS = 900;
const MAX_MULTIPLIER = 5;
const GOLD_MS = 2000;
const JAM_COST = 3;
export const FLOATER_WIDTH = 58;
const SYMBOLS = ["1", "8", "4", "✂", "✱", "A4", "♥", "☺", "Z", "!"];
const COLOURS = ["#F2B632", "#2F9E8F", "#E5472F", "#fff"];
const INK = "#1E1A16";
const GOLD_WORD = "#B07A00";
const JAM_WORD = "#E5472F";

export type Random = () => number;

export function startRound(now: number): Round {
  return { score: 0, multiplier: 1, lastPop: -Infinity, start: now, end: ROUND_MS, nextSpawn: now, floaters: [], nextId: 1 };
}

/** Milliseconds the round has left at `now` (0 or less: over). */
export function timeLeft(r: Round, now: number): number {
  return r.end - (now - r.start);
}

function pick<T>(list: readonly T[], random: Random): T {
  return list[Math.min(list.length - 1, Math.floor(random() * list.length))];
}

function spawn(r: Round, elapsed: number, width: number, height: number, random: Random): Floater {
  const p = elapsed / r.end;
  const roll = random();
  const kind: Kind = roll < 0.07 ? "gold" : roll < 0.15 + 0.1 * p ? "jam" : "zine";
  const symbol = kind === "gold" ? "★" : kind === "jam" ? "✕" : pick(SYMBOLS, random);
  const colour = kind === "zine" ? pick(COLOURS, random) : kind === "gold" ? "#F2B632" : INK;
  const x = 20 + random() * (width - 98);
  const v = (80 + random() * 70) * (1 + 0.9 * p) * (kind === "gold" ? 1.6 : 1);
  const phase = random() * 6;
  const base = -15 + random() * 30;
  return { id: r.nextId++, kind, symbol, colour, x, y: height + 10, v, phase, base, popped: false };
}

/**
 * One frame at `now`, `dt` seconds after the last: spawns what is due, moves
 * every floater, lets the combo lapse. Answers true when the round is over.
 */
export function stepRound(r: Round, now: number, dt: number, width: number, height: number, random: Random): boolean {
  const step = Math.min(dt, 0.05);
  const elapsed = now - r.start;
  if (now >= r.nextSpawn) {
    r.floaters.push(spawn(r, elapsed, width, height, random));
    r.nextSpawn = now + Math.max(260, 640 - (elapsed / r.end) * 380) * (0.7 + random() * 0.6);
  }
  for (const f of r.floaters) {
    f.y -= f.v * step;
    f.phase += 2.2 * step;
  }
  r.floaters = r.floaters.filter((f) => f.y > -100);
  if (now - r.lastPop > COMBO_MS) r.multiplier = 1;
  return timeLeft(r, now) <= 0;
}

/** Where a floater is drawn: its sway and its tilt. */
export function pose(f: Floater): { x: number; y: number; turn: number } {
  return { x: f.x + 14 * Math.sin(f.phase), y: f.y, turn: f.base + 8 * Math.sin(0.8 * f.phase) };
}

/** A press on a live floater at `now`; null when it has popped already. */
export function hitFloater(r: Round, f: Floater, now: number): Hit | null {
  if (f.popped) return null;
  f.popped = true;
  if (f.kind === "jam") {
    r.score = Math.max(0, r.score - JAM_COST);
    r.multiplier = 1;
    // A jam breaks the run: the next pop starts a new combo.
    r.lastPop = -Infinity;
    return { points: -JAM_COST, word: "−3", colour: JAM_WORD };
  }
  r.multiplier = now - r.lastPop < COMBO_MS ? Math.min(MAX_MULTIPLIER, r.multiplier + 1) : 1;
  r.lastPop = now;
  const points = r.multiplier * (f.kind === "gold" ? 5 : 1);
  r.score += points;
  if (f.kind === "gold") r.end += GOLD_MS;
  return { points, word: `+${points}`, colour: f.kind === "gold" ? GOLD_WORD : INK };
}
