// The tabs of the current zine's sheets, above the sheets.
import { useEffect, useRef, useState } from "preact/hooks";
import { run } from "../api/actions";
import { Tx } from "../i18n/tx";
import { focusTabLater, scrollSideways, Tab } from "./tab_row";
import { checkpoint } from "./gestures/sheet_input";
import { pageZoom, resetPageZoom } from "./page_zoom";
import { pageViewShown, setView, viewMode, type ViewMode } from "./view_mode";
import { resetViewZoom, viewZoom } from "./view_zoom";
import { renameRequest, scrollSheetIntoView, tabsView } from "./zines";

/** The three-button control between the Sheet view and the page views. */
function ViewSwitch() {
  const now = viewMode.value;
  const views: [ViewMode, string][] = [
    ["sheet", Tx("Sheet")],
    ["spr", Tx("Spreads")],
    ["all", Tx("All pages")],
  ];
  return (
    <div class="view-switch" role="group" aria-label={Tx("View")}>
      {views.map(([v, label]) => (
        <button
          type="button"
          key={v}
          class={v === now ? "view-button chosen" : "view-button"}
          aria-pressed={v === now}
          onClick={() => void setView(v, checkpoint)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}

export function SheetTabs() {
  const t = tabsView();
  const row = useRef<HTMLDivElement>(null);
  const [editing, setEditing] = useState<number | null>(null);
  const request = renameRequest.value;
  useEffect(() => {
    if (request?.what === "sheet" && t.sheet !== null) {
      renameRequest.value = null;
      setEditing(t.sheet);
    }
  }, [request, t.sheet]);
  const several = t.sheets.length > 1;
  const pages = pageViewShown();
  return (
    <div class="sheet-tabs-bar">
      <button
        type="button"
        class="new-sheet"
        onClick={() =>
          void run<{ sheet?: number }>({ a: "sheet.add" }).then(() => {
            const now = tabsView().sheet;
            if (now !== null) scrollSheetIntoView(now);
          })
        }
      >
        {Tx("+ New sheet")}
      </button>
      <div class="tab-row sheet-tabs" role="tablist" aria-label={Tx("Sheets")} ref={row} onWheel={scrollSideways}>
        {t.sheets.map((s, i) => (
          <Tab
            key={i}
            index={i}
            count={t.sheets.length}
            name={s.name}
            current={s.current}
            cls="sheet-tab"
            title={s.current ? Tx("Click to rename this sheet") : several ? Tx("Drag to reorder") : undefined}
            row={row}
            editing={editing === i}
            renameLabel={Tx("Sheet name")}
            closeLabel={Tx("Delete sheet")}
            draggable={several}
            onRename={(name) => void run({ a: "sheet.rename", sheet: i, name })}
            onRenameDone={() => setEditing(null)}
            onClick={() => {
              if (s.current) {
                setEditing(i);
              } else {
                void run({ a: "sheet.activate", sheet: i });
                scrollSheetIntoView(i);
              }
            }}
            onClose={several ? () => void run({ a: "sheet.delete", sheet: i }) : undefined}
            onMove={(from, to) => void run({ a: "sheet.move", from, to })}
            focusAt={(i2) => focusTabLater(row, i2)}
          />
        ))}
      </div>
      <button type="button" class="view-zoom" title={Tx("Zoom")} onClick={pages ? resetPageZoom : resetViewZoom}>
        {Tx("{0}%", Math.round((pages ? pageZoom.value : viewZoom.value) * 100))}
      </button>
      <ViewSwitch />
    </div>
  );
}
