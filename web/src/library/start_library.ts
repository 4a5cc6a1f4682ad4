// The library's part of the page's start: the chooser's ways into it, the
// lists' refresh, and the spread remembered when the page is put away.
import { typing } from "../editor/focus";
import { libraryWays } from "../editor/library_ways";
import { menuPick } from "../editor/menu";
import { closeModal } from "../editor/modal";
import { watchLibrary } from "./entries";
import { chooseProjectFile } from "./open_file";
import { pjUI } from "./projects_page";
import { rememberSpread } from "./spread";

// The File menu's keys for the library, for a page with no menu bar of the
// host's in front of it (a browser on `quirefold serve`); with one, its
// accelerators take these keys first.
const KEYS: Record<string, string> = { o: "projects", O: "open", S: "saveas", E: "zinecopy" };

function onKey(e: KeyboardEvent): void {
  if (!(e.ctrlKey || e.metaKey) || e.altKey || typing()) return;
  const id = KEYS[e.shiftKey ? e.key.toUpperCase() : e.key.toLowerCase()];
  if (!id) return;
  e.preventDefault();
  menuPick(id);
}

export function startLibrary(): void {
  libraryWays.openFile = () => {
    closeModal();
    void chooseProjectFile();
  };
  libraryWays.projects = () => pjUI();
  watchLibrary();
  window.addEventListener("keydown", onKey);
  // A page about to be reloaded or closed is first hidden: the spread in view
  // is what the next start offers to resume.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") void rememberSpread();
  });
}
