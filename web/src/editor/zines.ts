// The open zines as the page sees them: the engine owns the state, this
// reads its views and runs actions, acting on the optional parts of an
// answer (a message, a question, a name to edit in place, the chooser).
import { signal } from "@preact/signals";
import { view, type Action } from "../api/engine";
import { ask } from "../platform/question";
import { act, revision } from "./settings_store";
import { toast } from "./toast";

export interface TabsView {
  zines: { name: string; key: string; current: boolean; dirty: boolean }[];
  startPage: boolean;
  sheets: { name: string; current: boolean; untouched: boolean }[];
  zine: number | null;
  sheet: number | null;
}

export interface SheetView {
  name: string;
  fold: string;
  foldName: string;
  variant: number;
  paper: string;
  o: "p" | "l";
  pw: number;
  ph: number;
  sides: number;
  side: number;
  spine: boolean;
  heading: string;
}

export interface EditorView {
  zine: number | null;
  name: string;
  sheets: SheetView[];
  sheet: number;
  side: number;
}

interface Answer {
  toast?: string;
  ask?: { title: string; message?: string; button: string };
  rename?: "zine" | "sheet";
  chooser?: boolean;
}

/** A name the tabs should open for editing in place: which one, and a stamp so that repeats count. */
export const renameRequest = signal<{ what: "zine" | "sheet"; stamp: number } | null>(null);

// Set by the chooser's module, which would otherwise import this one back.
let chooserOpener: () => void = () => {};
export function setChooserOpener(fn: () => void): void {
  chooserOpener = fn;
}

export function tabsView(): TabsView {
  void revision.value;
  return view<TabsView>("tabs");
}

export function editorView(): EditorView {
  void revision.value;
  return view<EditorView>("editor");
}

/** Whether the start page shows: asked for, or nothing open. */
export function startPageShown(t: TabsView = tabsView()): boolean {
  return t.startPage || t.zine === null;
}

const RENAME_AFTER_MS = 50;

/**
 * Runs an action and follows its answer. A refusal shows as a message and
 * answers null; a question with a destructive button is put to the user and,
 * on confirmation, the same action goes again with `confirmed`.
 */
export async function run<T extends object = Record<string, unknown>>(action: Action): Promise<(T & Answer) | null> {
  let answer: T & Answer;
  try {
    answer = act<T & Answer>(action);
  } catch (e) {
    toast(e instanceof Error ? e.message : String(e));
    return null;
  }
  if (answer.ask) {
    if (!(await ask(answer.ask))) return null;
    return run<T>({ ...action, confirmed: true });
  }
  if (answer.toast) toast(answer.toast);
  if (answer.chooser) chooserOpener();
  if (answer.rename) {
    const what = answer.rename;
    // After the editor has drawn the new tab, so that the field lands on it.
    window.setTimeout(() => (renameRequest.value = { what, stamp: Date.now() }), RENAME_AFTER_MS);
  }
  return answer;
}

/** Brings a sheet of the editor into view once it has been redrawn. */
export function scrollSheetIntoView(sheet: number): void {
  requestAnimationFrame(() =>
    document.querySelector(`.sheet[data-sheet="${sheet}"]`)?.scrollIntoView({ block: "nearest", inline: "nearest" }),
  );
}

/** `land`: the start page over the open zines. */
export function land(): void {
  void run({ a: "page.land", start: true });
}

/** `enter`: the editor of the current zine, its current sheet in view. */
export function enter(): void {
  void run({ a: "page.land", start: false }).then(() => {
    const sheet = tabsView().sheet;
    if (sheet !== null) scrollSheetIntoView(sheet);
  });
}
