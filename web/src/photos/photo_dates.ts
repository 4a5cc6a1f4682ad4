// Dates as the photo window writes them, in the interface's language.
import { LANG } from "../i18n/tx";

/** One end of a date range: a year, perhaps a month (0 to 11) and a day. */
export interface Bound {
  y: number;
  m: number | null;
  d: number | null;
}

export interface Range {
  from: Bound | null;
  to: Bound | null;
}

/** The local calendar day as year × 10000 + month × 100 + day. */
export function dayKey(t: number): number {
  const d = new Date(t);
  return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate();
}

function fmt(t: number, o: Intl.DateTimeFormatOptions): string {
  return new Intl.DateTimeFormat(LANG, o).format(new Date(t));
}

export const shortDate = (t: number, year: boolean) =>
  fmt(t, year ? { day: "numeric", month: "short", year: "numeric" } : { day: "numeric", month: "short" });

export const dayHeading = (t: number) =>
  fmt(t, { weekday: "short", day: "numeric", month: "short", year: "numeric" });

export const monthName = (m: number) => fmt(new Date(2026, m, 1).getTime(), { month: "short" });

/** One date with its year within a day; within a year the first without; otherwise both with. */
export function rangeWords(t0: number, t1: number): string {
  const a = new Date(t0);
  const b = new Date(t1);
  if (dayKey(t0) === dayKey(t1)) return shortDate(t0, true);
  if (a.getFullYear() === b.getFullYear()) return `${shortDate(t0, false)} – ${shortDate(t1, true)}`;
  return `${shortDate(t0, true)} – ${shortDate(t1, true)}`;
}

/** A year, or months `m0` … `m1` (0 to 11) of it. */
export function yearRange(y: number, m0: number | null = null, m1: number | null = m0): Range {
  return { from: { y, m: m0, d: null }, to: { y, m: m1, d: null } };
}

/** The first millisecond of a From bound: January and the 1st unless given. */
export const boundStart = (b: Bound) => new Date(b.y, b.m ?? 0, b.d ?? 1).getTime();

/** The last millisecond of a To bound: December and the month's last day unless given. */
export function boundEnd(b: Bound): number {
  const m = b.m ?? 11;
  return (b.d === null ? new Date(b.y, m + 1, 1) : new Date(b.y, m, b.d + 1)).getTime() - 1;
}

export const inRange = (t: number, r: Range) =>
  (r.from === null || t >= boundStart(r.from)) && (r.to === null || t <= boundEnd(r.to));
