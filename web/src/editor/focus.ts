// Who keys belong to: an open dialog, a field being typed in, or the editor.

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
