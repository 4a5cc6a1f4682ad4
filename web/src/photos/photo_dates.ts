// Dates as the photo window writes them, in the interface's language.
import { LANG } from "../i18n/tx";

export interface Range {
  from: number | null;
  to: number | null;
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

/** The span of a year, or of months `m0` … `m1` (0 to 11) of it. */
export function yearRange(year: number, m0 = 0, m1 = 11): Range {
  return { from: new Date(year, m0, 1).getTime(), to: new Date(year, m1 + 1, 1).getTime() - 1 };
}

export const inRange = (t: number, r: Range) => (r.from === null || t >= r.from) && (r.to === null || t <= r.to);
