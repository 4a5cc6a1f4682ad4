// Where the first-time guide's flag goes beside its target, its pointer on
// the edge that faces the target, and the ring drawn round the target. Plain
// geometry in window pixels, so the rules read as they are meant.

export type Side = "above" | "below" | "left" | "right";

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface Placed {
  x: number;
  y: number;
  side: Side;
  /** The pointer's centre along the flag's facing edge, px from that edge's start. */
  pointer: number;
}

const MARGIN = 10;
const GAP = 16;
const TOLERANCE = 1;
const CLEAR = 4;
const CORNER = 14;
const RING = 6;
const ALL: readonly Side[] = ["above", "below", "left", "right"];

const clamp = (v: number, lo: number, hi: number) => Math.max(lo, Math.min(v, Math.max(lo, hi)));

function overlaps(a: Rect, b: Rect): boolean {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

function grown(r: Rect, by: number): Rect {
  return { x: r.x - by, y: r.y - by, w: r.w + 2 * by, h: r.h + 2 * by };
}

function onSide(side: Side, t: Rect, w: number, h: number, winW: number, winH: number): Rect {
  const cx = t.x + t.w / 2 - w / 2;
  const cy = t.y + t.h / 2 - h / 2;
  const at =
    side === "above" ? { x: cx, y: t.y - GAP - h } :
    side === "below" ? { x: cx, y: t.y + t.h + GAP } :
    side === "left" ? { x: t.x - GAP - w, y: cy } : { x: t.x + t.w + GAP, y: cy };
  return { x: clamp(at.x, MARGIN, winW - MARGIN - w), y: clamp(at.y, MARGIN, winH - MARGIN - h), w, h };
}

function inside(r: Rect, winW: number, winH: number): boolean {
  return r.x >= -TOLERANCE && r.y >= -TOLERANCE && r.x + r.w <= winW + TOLERANCE && r.y + r.h <= winH + TOLERANCE;
}

/** The flag of size w × h for `target`: the first good side of the preferred ones, then the rest; else the first tried. */
export function placeFlag(target: Rect, w: number, h: number, preferred: readonly Side[], winW: number, winH: number): Placed {
  const order = [...preferred, ...ALL.filter((s) => !preferred.includes(s))];
  const keepOff = grown(target, CLEAR);
  let chosen: { side: Side; r: Rect } | null = null;
  for (const side of order) {
    const r = onSide(side, target, w, h, winW, winH);
    if (inside(r, winW, winH) && !overlaps(r, keepOff)) {
      chosen = { side, r };
      break;
    }
  }
  chosen ??= { side: order[0], r: onSide(order[0], target, w, h, winW, winH) };
  const { side, r } = chosen;
  const across = side === "above" || side === "below";
  const length = across ? r.w : r.h;
  const centre = across ? target.x + target.w / 2 - r.x : target.y + target.h / 2 - r.y;
  return { x: r.x, y: r.y, side, pointer: clamp(centre, CORNER, length - CORNER) };
}

/** The dashed ring round `target`, with its corner radius. */
export function ringFor(target: Rect): Rect & { radius: number } {
  const r = grown(target, RING);
  const radius = Math.abs(r.w - r.h) < 6 ? Math.min(r.w, r.h) / 2 : Math.min(r.w, r.h) >= 60 ? 16 : r.h / 2;
  return { ...r, radius };
}

/** Whether a new position differs enough from the shown one to move to it: 3 px or more in some number. */
export function movedEnough(shown: readonly number[] | null, next: readonly number[]): boolean {
  return !shown || shown.length !== next.length || next.some((v, i) => Math.abs(v - shown[i]) >= 3);
}
