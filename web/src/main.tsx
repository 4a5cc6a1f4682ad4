// The page's start: settings first (the engine cleans the lists before
// anything is shown), then the platform layer, then the interface.
import { render } from "preact";
import { loadEngine } from "./api/engine";
import { ErrorBanner, watchErrors } from "./editor/error_banner";
import { ModalHost } from "./editor/modal";
import { openSettings } from "./editor/settings_window";
import { loadSettings } from "./editor/settings_store";
import { toast, ToastHost } from "./editor/toast";
import { Tx } from "./i18n/tx";
import { Chooser } from "./model/chooser";
import { qz, startPlatform } from "./platform/qz";

function baseName(path: string): string {
  const parts = path.split("/").filter(Boolean);
  return parts.length ? parts[parts.length - 1] : path;
}

function App() {
  return (
    <>
      <header class="topbar">
        <span class="brand" aria-hidden="true">
          <span class="brand-mark" />
          {Tx("Quirefold")}
        </span>
        <span class="spacer" />
        <button type="button" class="topbar-button" onClick={openSettings}>
          <span class="gear" aria-hidden="true">
            ⚙
          </span>
          {Tx("Settings")}
        </button>
      </header>
      <main class="stage">
        <Chooser />
      </main>
      <ModalHost />
      <ToastHost />
      <ErrorBanner />
    </>
  );
}

function showStartError(e: unknown) {
  const root = document.getElementById("app");
  if (!root) return;
  const msg = e instanceof Error ? e.message : String(e);
  root.textContent = "";
  const bar = document.createElement("div");
  bar.className = "banner";
  bar.textContent = Tx("Script error: ") + msg;
  root.append(bar);
}

function quit() {
  qz("qz_quit").catch((e: unknown) => console.warn("qz_quit:", e));
}

async function start() {
  watchErrors();
  await loadEngine();
  loadSettings();
  const root = document.getElementById("app");
  if (!root) throw new Error("The page has no #app element.");
  render(<App />, root);
  startPlatform({
    // Opening zines comes later; until then say so for each waiting path.
    open: (path) => toast(Tx("Can't open {0} yet.", baseName(path))),
    // Nothing unsaved exists yet, so closing and quitting need no question.
    close: quit,
    menu: (id) => {
      if (id === "quit") quit();
    },
  });
}

start().catch((e: unknown) => {
  console.error(e);
  showStartError(e);
});
