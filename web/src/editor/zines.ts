// The open zines as the page sees them: the engine owns the state, this
// reads its views, and keeps the request to edit a new name in place.
import { signal } from "@preact/signals";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { rememberSpread } from "../library/spread";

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
  /** The variant's name, translated. */
  variant: string;
  vi: number;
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

/** A name the tabs should open for editing in place: which one, and a stamp so that repeats count. */
export const renameRequest = signal<{ what: "zine" | "sheet"; stamp: number } | null>(null);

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

/** Opens the new zine's or sheet's name for editing, after the editor has drawn its tab (so that the field lands on it). */
export function requestRename(what: "zine" | "sheet"): void {
  window.setTimeout(() => (renameRequest.value = { what, stamp: Date.now() }), RENAME_AFTER_MS);
}

/** Brings a sheet of the editor into view once it has been redrawn. */
export function scrollSheetIntoView(sheet: number): void {
  requestAnimationFrame(() =>
    document.querySelector(`.sheet[data-sheet="${sheet}"]`)?.scrollIntoView({ block: "nearest", inline: "nearest" }),
  );
}

/** `land`: the start page over the open zines; the spread being edited is remembered for its shelf first. */
export function land(): void {
  void rememberSpread();
  void run({ a: "page.land", start: true });
}

/** `enter`: the editor of the current zine, its current sheet in view. */
export function enter(): void {
  void run({ a: "page.land", start: false }).then(() => {
    const sheet = tabsView().sheet;
    if (sheet !== null) scrollSheetIntoView(sheet);
  });
}
