// The page's start, in a fixed order: the language first (it translates the
// loading screen), then the engine with the settings (the engine cleans the
// lists before anything is shown), then the interface, then the host's
// events; the loading screen goes when the start page is ready to be seen.
import { render } from "preact";
import { followAnswers } from "./api/actions";
import { loadEngine } from "./api/engine";
import { loadSettings } from "./api/settings";
import { App } from "./editor/app";
import { busy, busyDo } from "./editor/busy";
import { openChooser } from "./editor/chooser";
import { watchDrops } from "./editor/drop_files";
import { showStartError, watchErrors } from "./editor/error_banner";
import { dismissLoading } from "./editor/loading_screen";
import { MENU_COMMANDS, menuPick } from "./editor/menu";
import { ask } from "./editor/question";
import { startupJob } from "./editor/startup_jobs";
import { toast } from "./editor/toast";
import { watchUpdates } from "./editor/updates";
import { requestRename } from "./editor/zines";
import { startTour } from "./guide/first_time_guide";
import { engineTranslations, startTranslations } from "./i18n/start_translations";
import { LANG } from "./i18n/tx";
import { openPath } from "./library/open_file";
import { startLibrary } from "./library/start_library";
import { qz, startPlatform } from "./platform/qz";
import { startUserFonts } from "./editor/user_fonts";
import { startLooks } from "./looks/look_drawing";
import { installGlobal } from "./qz_global";
import { startStore } from "./store/start_store";
import { startVersions } from "./store/version_clock";

// The platform has had the open zines saved (or the user waved a failed
// save through) before it asks for this.
function quit() {
  qz("qz_quit").catch((e: unknown) => console.warn("qz_quit:", e));
}

async function start() {
  watchErrors();
  // Testing builds hand the signs to the end-to-end tests, which cannot
  // reach into the bundle's modules otherwise.
  if (window.__QZ_TESTING__ === true) {
    window.__QZ_SIGNS__ = { busy, busyDo, toast, startupJob };
    window.__QZ_MENU__ = { ids: () => Object.keys(MENU_COMMANDS), pick: menuPick };
  }
  await startTranslations();
  await loadEngine();
  engineTranslations();
  followAnswers({ toast, ask, rename: requestRename, chooser: openChooser });
  await startUserFonts();
  loadSettings();
  startLooks();
  const root = document.getElementById("app");
  if (!root) throw new Error("The page has no #app element.");
  render(<App />, root);
  watchDrops();
  startupJob(startStore());
  startVersions();
  startLibrary();
  startPlatform({
    open: (path) => void openPath(path),
    close: quit,
    menu: menuPick,
  });
  // The host's menus and its own texts follow the page's language.
  qz("qz_menu_lang", { lang: LANG }).catch((e: unknown) => console.warn("qz_menu_lang:", e));
  installGlobal();
  watchUpdates();
  void startTour();
  await dismissLoading(() => document.querySelector(".start-page") ?? document);
}

start().catch((e: unknown) => {
  console.error(e);
  showStartError(e);
});
