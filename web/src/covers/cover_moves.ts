// How the covers window's gestures change the split settings: moving with
// centre snapping, zooming about a point, turning by a corner, the glide
// after a fast release. Plain functions of the settings and the grid.

export interface Split {
  C: number;
  R: number;
  id: string;
  b: number;
  rd: number;
  zm: number;
  ox: number;
  oy: number;
  rt: number;
}

export const ZOOM_MIN = 0.3;
export const ZOOM_MAX = 8;

/** Any angle into −180 … 180. */
export function normalTurn(deg: number): number {
  let t = deg % 360;
  if (t > 180) t -= 360;
  if (t < -180) t += 360;
  return t;
}

export function clampZoom(zm: number): number {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zm));
}

/** An offset (a share of `size` pixels) snaps to the centre within `reach` pixels. */
export function snapOffset(raw: number, size: number, reach: number): { v: number; snapped: boolean } {
  return Math.abs(raw * size) <= reach ? { v: 0, snapped: true } : { v: raw, snapped: false };
}

/**
 * The zoom changed by `factor` with the point (x, y) of the grid, in
 * millimetres from its centre, kept where it is on the image.
 */
export function zoomAbout(s: Split, factor: number, x: number, y: number, MW: number, MH: number): Split {
  const zm = clampZoom(s.zm * factor);
  const r = zm / s.zm;
  const cx = s.ox * MW, cy = s.oy * MH;
  return { ...s, zm, ox: (x + (cx - x) * r) / MW, oy: (y + (cy - y) * r) / MH };
}

/** The wheel's zoom factor: a pinch (Ctrl) zooms five times faster than scrolling. */
export function wheelFactor(dy: number, pinch: boolean): number {
  return Math.exp(-dy * (pinch ? 0.01 : 0.002));
}

/** The zoom slider: the image grows about the grid's centre. */
export function zoomTo(s: Split, zm: number): Split {
  return zoomAbout(s, clampZoom(zm) / s.zm, 0, 0, 1, 1);
}

/** The photo's corners on the grid, millimetres from its top-left, with the scale K (mm per pixel). */
export function photoCorners(s: Split, nw: number, nh: number, MW: number, MH: number, K: number): [number, number][] {
  const a = (s.rt * Math.PI) / 180;
  const c = Math.cos(a), sn = Math.sin(a);
  const cx = MW / 2 + s.ox * MW, cy = MH / 2 + s.oy * MH;
  return [
    [-1, -1],
    [1, -1],
    [1, 1],
    [-1, 1],
  ].map(([u, v]) => {
    const x = (u * nw * K) / 2, y = (v * nh * K) / 2;
    return [cx + x * c - y * sn, cy + x * sn + y * c];
  });
}

/** The turn from a corner dragged from angle `from` to angle `to` (degrees about the image centre). */
export function turnedBy(startRt: number, from: number, to: number, steps: boolean): number {
  const t = startRt + to - from;
  return normalTurn(steps ? Math.round(t / 15) * 15 : t);
}

// A glide after a fast release, as on the sheet: speeds in screen points per
// millisecond, slowing with a time constant of 70 ms.
const GLIDE_RECENT_MS = 70;
const GLIDE_TAU = 70;
const GLIDE_START = 0.3;
const GLIDE_STOP = 0.03;
const GLIDE_MOST = 2.2;

export interface Glide {
  vx: number;
  vy: number;
}

/** The glide a release starts, or none when the last move was too old or too slow. */
export function glideOf(vx: number, vy: number, sinceLastMove: number): Glide | null {
  if (sinceLastMove >= GLIDE_RECENT_MS || Math.hypot(vx, vy) <= GLIDE_START) return null;
  const clamp = (v: number) => Math.min(GLIDE_MOST, Math.max(-GLIDE_MOST, v));
  return { vx: clamp(vx), vy: clamp(vy) };
}

/** One frame of a glide `dt` ms long: the movement in screen points, and the glide after it (none once stopped). */
export function glideStep(g: Glide, dt: number): { dx: number; dy: number; next: Glide | null } {
  const t = Math.min(32, Math.max(1, dt));
  const keep = Math.exp(-t / GLIDE_TAU);
  const dx = g.vx * GLIDE_TAU * (1 - keep), dy = g.vy * GLIDE_TAU * (1 - keep);
  const next = { vx: g.vx * keep, vy: g.vy * keep };
  return { dx, dy, next: Math.hypot(next.vx, next.vy) < GLIDE_STOP ? null : next };
}
