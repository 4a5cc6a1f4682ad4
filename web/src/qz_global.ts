// The platform as one global object `QZ`, for scripts that do not import
// modules (and the end-to-end tests), and the browser's file pickers
// replaced by the host's panels, so that both transports choose files the
// same way.
import { menuPick, quitApp } from "./editor/menu";
import { askQuestion, confirm, prompt } from "./editor/question";
import { update } from "./editor/updates";
import { Tx } from "./i18n/tx";
import { exportDir, freeName, osLang, pickMedia, reveal, saveBlob, version, zineStore } from "./platform/exports";
import { blobOf, contentType, DirH, DiskFile, dirHandle, FileH, fileHandle, revive, stampOf } from "./platform/handles";
import { saveFirst, setSaveFirst } from "./platform/leaving";
import { showDirectoryPicker, showOpenFilePicker, showSaveFilePicker } from "./platform/panels";
import { build, buildText, qz, qzRaw, relaunch } from "./platform/qz";

const TESTING = window.__QZ_TESTING__ === true;

/** Hides the build tag; testing builds show the short build text with the long one as its tooltip. */
export async function buildTag(el: HTMLElement | null): Promise<void> {
  if (!el) return;
  el.hidden = true;
  if (!TESTING) return;
  const b = await build();
  if (!b) return;
  el.textContent = buildText(b);
  el.title = buildText(b, true);
  el.hidden = false;
}

export const QZ = {
  // The page always runs with a host behind it: in the window, or under
  // `quirefold serve` on this desktop.
  native: true,
  ios: false,
  ipad: false,
  ipadPreview: false,
  TESTING,
  ready: Promise.resolve(),
  qz,
  qzRaw,
  DiskFile,
  FileH,
  DirH,
  blob: blobOf,
  contentType,
  stampOf,
  revive,
  fileHandle,
  dirHandle,
  store: zineStore,
  showSaveFilePicker,
  showOpenFilePicker,
  showDirectoryPicker,
  saveBlob,
  freeName,
  exportDir,
  reveal,
  pickMedia,
  osLang,
  build,
  buildText,
  buildTag,
  relaunch,
  version,
  update,
  menu: menuPick,
  quit: quitApp,
  ask: askQuestion,
  prompt,
  confirm,
  saveFirst,
  setSaveFirst,
  Tx,
};

declare global {
  interface Window {
    QZ?: typeof QZ;
  }
}

let installed = false;

export function installGlobal(): void {
  if (installed) return;
  installed = true;
  window.QZ = QZ;
  Object.assign(window, { showSaveFilePicker, showOpenFilePicker, showDirectoryPicker });
  void buildTag(document.getElementById("bld"));
}
