// The library's part of the page's start: the chooser's ways into it, the
// lists' refresh, and the spread remembered when the page is put away.
import { libraryWays } from "../editor/library_ways";
import { closeModal } from "../editor/modal";
import { watchLibrary } from "./entries";
import { chooseProjectFile } from "./open_file";
import { pjUI } from "./projects_page";
import { rememberSpread } from "./spread";

export function startLibrary(): void {
  libraryWays.openFile = () => {
    closeModal();
    void chooseProjectFile();
  };
  libraryWays.projects = () => pjUI();
  watchLibrary();
  // A page about to be reloaded or closed is first hidden: the spread in view
  // is what the next start offers to resume.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") void rememberSpread();
  });
}
