// The menu bar's items, by the ids the host sends with `qz-menu`. Items
// whose windows do not exist yet are left out, and an id that is not in the
// table does nothing.
import { editorView, land } from "../editor/zines";
import { openSettings } from "../editor/settings_window";
import { showError } from "../editor/error_banner";
import { saveFirst } from "./leaving";
import { qz } from "./qz";
import { update } from "./updates";

// The editor's own shortcuts answer these, as if the keys had been pressed.
function keys(key: string, shift = false): void {
  window.dispatchEvent(
    new KeyboardEvent("keydown", { key, metaKey: true, shiftKey: shift, bubbles: true, cancelable: true }),
  );
}

const TEXT_INPUTS = new Set(["text", "number", "search", "email", "url", "password"]);

/** Whether a dialog is open: keys then belong to it, not to the editor. */
export function dialogOpen(): boolean {
  return document.querySelector('[role="dialog"], [role="alertdialog"], dialog[open]') !== null;
}

/** Whether the user is typing: the menu's Undo then belongs to the field. */
export function typing(): boolean {
  const el = document.activeElement as HTMLElement | null;
  if (!el) return false;
  if (el.isContentEditable || el instanceof HTMLTextAreaElement) return true;
  return el instanceof HTMLInputElement && TEXT_INPUTS.has(el.type);
}

const zineOpen = () => {
  try {
    return editorView().zine !== null;
  } catch {
    return false;
  }
};

/** Asks to save the open zines, then ends the program. */
export async function quitApp(): Promise<void> {
  if (await saveFirst(null, "Quit")) await qz("qz_quit");
}

const TABLE: Readonly<Record<string, () => unknown>> = {
  new: () => land(),
  save: () => keys("s"),
  saveas: () => keys("s", true),
  photos: () => !zineOpen() && land(),
  settings: () => openSettings(),
  update: () => update(true),
  undo: () => (typing() ? document.execCommand("undo") : keys("z")),
  redo: () => (typing() ? document.execCommand("redo") : keys("z", true)),
  quit: () => quitApp(),
};

/** Runs a menu item; false when the id is not in the table. */
export function menuPick(id: string): boolean {
  const action = TABLE[id];
  if (!action) return false;
  try {
    const r = action();
    if (r instanceof Promise) r.catch(showError);
  } catch (e) {
    showError(e);
  }
  return true;
}
