// What each menu item does, by the id the host's bar sends with `qz-menu`
// and the page's own bar passes on: one line per id. A feature adds its
// items here. An id that is not in the table does nothing.
import { openFoldGuide } from "../foldguide/fold_guide_window";
import { expUI } from "../output/export_window";
import { saveFirst } from "../platform/leaving";
import { zsExport } from "../library/export_copy";
import { zsDup } from "../library/library_actions";
import { chooseProjectFile } from "../library/open_file";
import { pjUI } from "../library/projects_page";
import { rememberSpread } from "../library/spread";
import { photosUI } from "../photos/photos_window";
import { markupOpen, markupStep } from "../markup/markup_window";
import { qz } from "../platform/qz";
import { saveNow } from "../store/start_store";
import { zvBrowse } from "../store/versions_browser";
import { zvMenuPick } from "../store/revert_menu";
import { showError } from "./error_banner";
import { typing } from "./focus";
import { openSettings } from "./settings_window";
import { update } from "./updates";
import { editorView, land, tabsView } from "./zines";

// The editor's own shortcuts answer these, as if the keys had been pressed.
function keys(key: string, shift = false): void {
  window.dispatchEvent(
    new KeyboardEvent("keydown", { key, metaKey: true, shiftKey: shift, bubbles: true, cancelable: true }),
  );
}

const zineOpen = () => {
  try {
    return editorView().zine !== null;
  } catch {
    return false;
  }
};

// The current zine's key for the items that act on it; nothing without one.
function withCurrent(work: (key: string) => Promise<void>): Promise<void> | undefined {
  const t = tabsView();
  const key = t.zine === null ? undefined : t.zines[t.zine]?.key;
  return key ? work(key) : undefined;
}

/** Asks to save the open zines, then ends the program. */
export async function quitApp(): Promise<void> {
  if (!(await saveFirst(null, "Quit"))) return;
  await rememberSpread();
  await qz("qz_quit");
}

/** Every id the menu bar can send, and what it does. */
export const MENU_COMMANDS: Readonly<Record<string, () => unknown>> = {
  new: () => land(),
  save: () => saveNow(),
  photos: () => (zineOpen() ? photosUI() : land()),
  settings: () => openSettings(),
  projects: () => pjUI(),
  open: () => chooseProjectFile(),
  saveas: () => withCurrent(zsDup),
  zinecopy: () => withCurrent(zsExport),
  update: () => update(true),
  undo: () => (markupOpen() ? markupStep("undo") : typing() ? document.execCommand("undo") : keys("z")),
  redo: () => (markupOpen() ? markupStep("redo") : typing() ? document.execCommand("redo") : keys("z", true)),
  quit: () => quitApp(),
  versions: () => zvBrowse(),
  guide: () => (zineOpen() ? openFoldGuide(editorView().sheet) : land()),
  export: () => expUI(),
  print: () => expUI(undefined, true),
  share: () => expUI(undefined, false, true),
};

/** Runs a menu item; an id that is not in the table does nothing. */
export function menuPick(id: string): void {
  const action = id.startsWith("rv:") ? () => zvMenuPick(id) : MENU_COMMANDS[id];
  if (!action) return;
  try {
    const r = action();
    if (r instanceof Promise) r.catch(showError);
  } catch (e) {
    showError(e);
  }
}
