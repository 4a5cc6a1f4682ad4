// The Filters window's working stack and its own undo. The stack is held in
// the stored form (on, m, ex, st with id, n, a, p) so that Apply hands the
// engine exactly what it keeps; nothing reaches the zine before Apply.
import { signal } from "@preact/signals";

export interface StackEntry {
  id: string;
  n: string;
  a: number;
  p: Record<string, unknown>;
}

export interface Stack {
  on: boolean;
  m: "all" | "some";
  ex: string[];
  st: StackEntry[];
}

export const working = signal<Stack>({ on: true, m: "all", ex: [], st: [] });

const copy = (s: Stack): Stack => ({ ...s, ex: [...s.ex], st: s.st.map((e) => ({ ...e, p: { ...e.p } })) });

export function setWorking(next: Stack): void {
  working.value = next;
}

function change(fn: (s: Stack) => void): void {
  const s = copy(working.value);
  fn(s);
  working.value = s;
}

/**
 * A card's click: without combining, the look becomes the only one, or the
 * stack empties when it was the only one; combining, it joins the end or leaves.
 */
export function pick(look: { id: string; n: string; p: Record<string, unknown> }, combine: boolean): void {
  change((s) => {
    const at = s.st.findIndex((e) => e.id === look.id);
    if (combine) {
      if (at >= 0) s.st.splice(at, 1);
      else s.st.push({ id: look.id, n: look.n, a: 1, p: { ...look.p } });
    } else if (at >= 0 && s.st.length === 1) {
      s.st = [];
    } else {
      s.st = [{ id: look.id, n: look.n, a: 1, p: { ...look.p } }];
    }
  });
}

/** "Edit" on a card: the look joins (alone unless combining) when missing; answers its place. */
export function ensure(look: { id: string; n: string; p: Record<string, unknown> }, combine: boolean): number {
  const at = working.value.st.findIndex((e) => e.id === look.id);
  if (at >= 0) return at;
  change((s) => {
    const e = { id: look.id, n: look.n, a: 1, p: { ...look.p } };
    if (combine) s.st.push(e);
    else s.st = [e];
  });
  return working.value.st.length - 1;
}

/** Turning "Combine filters" off keeps only the first entry. */
export function keepFirst(): void {
  change((s) => (s.st = s.st.slice(0, 1)));
}

export function setEntry(i: number, fields: Partial<StackEntry>): void {
  change((s) => {
    if (s.st[i]) s.st[i] = { ...s.st[i], ...fields };
  });
}

export function setParam(i: number, key: string, value: unknown): void {
  change((s) => {
    if (s.st[i]) s.st[i].p = { ...s.st[i].p, [key]: value };
  });
}

export function removeEntry(i: number): void {
  change((s) => s.st.splice(i, 1));
}

export function removeAll(): void {
  change((s) => (s.st = []));
}

export function moveEntry(from: number, to: number): void {
  change((s) => {
    if (from < 0 || from >= s.st.length || to < 0 || to >= s.st.length || from === to) return;
    const [e] = s.st.splice(from, 1);
    s.st.splice(to, 0, e);
  });
}

export function setMode(m: "all" | "some"): void {
  change((s) => (s.m = m));
}

/** Sets which photos are left out (the ids given switched on or off). */
export function setLeftOut(ids: string[], leftOut: boolean): void {
  change((s) => {
    const out = new Set(s.ex);
    for (const id of ids) {
      if (leftOut) out.add(id);
      else out.delete(id);
    }
    s.ex = [...out];
  });
}

// The window's own undo: snapshots of what the user changed (entries, mode,
// left-out photos), at most 100.
const LIMIT = 100;
let past: string[] = [];
let future: string[] = [];

const snapshotOf = (s: Stack) => JSON.stringify({ st: s.st, m: s.m, ex: s.ex });

/** Starts the history from the stack the window opened with. */
export function startHistory(): void {
  past = [snapshotOf(working.value)];
  future = [];
}

/** Pushes a snapshot when the stack differs from the last one. */
export function noteChange(): void {
  const now = snapshotOf(working.value);
  if (now === past[past.length - 1]) return;
  past.push(now);
  if (past.length > LIMIT) past.shift();
  future = [];
}

function restore(snapshot: string): void {
  const s = JSON.parse(snapshot) as Pick<Stack, "st" | "m" | "ex">;
  working.value = { ...working.value, ...s };
}

/** Steps back; false when there is nothing to undo. */
export function undoWork(): boolean {
  noteChange();
  if (past.length < 2) return false;
  future.push(past.pop() as string);
  restore(past[past.length - 1]);
  return true;
}

export function redoWork(): boolean {
  const next = future.pop();
  if (next === undefined) return false;
  past.push(next);
  restore(next);
  return true;
}
