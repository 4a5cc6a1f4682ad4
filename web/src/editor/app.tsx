// The window's frame: the top bar with the zine tabs, then either the start
// page or the editor (sheet tabs, sheets, side panel), and the shared signs.
import { useEffect } from "preact/hooks";
import { SwatchPopover } from "../colour/swatches";
import { FirstTimeGuide } from "../guide/first_time_guide";
import { Tx } from "../i18n/tx";
import { BusySign } from "./busy";
import { ContextMenu } from "./context_menu";
import { openChooser } from "./chooser";
import { ErrorBanner } from "./error_banner";
import { MenuBar } from "./menu_bar";
import { ExportWindow, expUI } from "../output/export_window";
import { closeModal, ModalHost } from "./modal";
import { Divider, SidePanel } from "./panel/side_panel";
import { QuestionHost } from "./question";
import { openSettings } from "./settings_window";
import { SheetTabs } from "./sheet_tabs";
import { installSheetInput } from "./gestures/sheet_input";
import { PagesView } from "./pages_view";
import { SheetsView } from "./sheets_view";
import { StartPage } from "./start_page";
import { ToastHost } from "./toast";
import { pageViewShown } from "./view_mode";
import { ZineTabs } from "./zine_tabs";
import { SaveStatus } from "../store/save_status";
import { saveIfNew } from "../store/save_clock";
import { land, startPageShown, tabsView } from "./zines";
import { isHttp } from "../platform/qz";
import { MarkupWindow } from "../markup/markup_window";

function TopBar() {
  return (
    <header class="topbar">
      <button
        type="button"
        class="brand"
        title={Tx("Start page")}
        onClick={() => {
          closeModal();
          saveIfNew();
          land();
        }}
      >
        <span class="brand-mark" aria-hidden="true" />
        {Tx("Quirefold")}
      </button>
      <button type="button" class="new-zine" onClick={openChooser}>
        {Tx("+ New zine")}
      </button>
      <ZineTabs />
      <span class="spacer" />
      <SaveStatus />
      {!startPageShown(tabsView()) && (
        <button type="button" class="topbar-button export-button" onClick={() => expUI()}>
          {Tx("Export…")}
        </button>
      )}
      <button type="button" class="topbar-button settings-button" onClick={() => openSettings()}>
        <span class="gear" aria-hidden="true">
          ⚙
        </span>
        {Tx("Settings")}
      </button>
    </header>
  );
}

function Editor() {
  useEffect(installSheetInput, []);
  return (
    <div class="workspace">
      <div class="editor-main">
        <SheetTabs />
        {pageViewShown() ? <PagesView /> : <SheetsView />}
      </div>
      <Divider />
      <SidePanel />
    </div>
  );
}

export function App() {
  const onStart = startPageShown(tabsView());
  return (
    <>
      {isHttp() && <MenuBar />}
      <TopBar />
      <main class={onStart ? "stage" : "stage editing"}>{onStart ? <StartPage /> : <Editor />}</main>
      <ExportWindow />
      <ModalHost />
      <ContextMenu />
      <QuestionHost />
      <BusySign />
      <ToastHost />
      <ErrorBanner />
      <SwatchPopover />
      <FirstTimeGuide />
      <MarkupWindow />
    </>
  );
}
