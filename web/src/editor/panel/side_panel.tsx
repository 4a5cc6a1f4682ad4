// The side panel beside the sheets, and the divider that sizes it. Its
// width is kept in the settings store under its own key.
import { signal } from "@preact/signals";
import { Tx } from "../../i18n/tx";
import { FiltersSection } from "../../looks/filters_section";
import { PicturesSection } from "../../pictures/pictures_section";
import { editorView } from "../zines";
import { PageSection, SpineSection } from "./page_section";
import { SelectionSection } from "./selection_section";

const KEY = "qzw";
const DEFAULT_WIDTH = 300;
const MIN_WIDTH = 220;
const MAX_SHARE = 0.6;

/** The panel's width for a divider dragged to x in a window `windowWidth` wide. */
export function panelWidthAt(x: number, windowWidth: number): number {
  const w = windowWidth - x - 4;
  return Math.round(Math.min(Math.max(w, MIN_WIDTH), Math.max(MIN_WIDTH, windowWidth * MAX_SHARE)));
}

function storedWidth(): number {
  try {
    const v = Number(localStorage.getItem(KEY));
    return Number.isFinite(v) && v >= MIN_WIDTH ? v : DEFAULT_WIDTH;
  } catch {
    return DEFAULT_WIDTH;
  }
}

export const panelWidth = signal(storedWidth());

function keep(width: number): void {
  try {
    localStorage.setItem(KEY, String(width));
  } catch {
    // A refused write only loses the width for the next start.
  }
}

export function Divider() {
  return (
    <div
      class="divider"
      role="separator"
      aria-orientation="vertical"
      aria-label={Tx("Panel width")}
      onPointerDown={(e) => {
        if (e.button !== 0) return;
        e.preventDefault();
        const el = e.currentTarget;
        el.setPointerCapture(e.pointerId);
        const move = (m: PointerEvent) => (panelWidth.value = panelWidthAt(m.clientX, window.innerWidth));
        const up = () => {
          el.removeEventListener("pointermove", move);
          el.removeEventListener("pointerup", up);
          el.removeEventListener("pointercancel", up);
          keep(panelWidth.value);
        };
        el.addEventListener("pointermove", move);
        el.addEventListener("pointerup", up);
        el.addEventListener("pointercancel", up);
      }}
      onDblClick={() => {
        panelWidth.value = DEFAULT_WIDTH;
        keep(DEFAULT_WIDTH);
      }}
    />
  );
}

export function SidePanel() {
  const ed = editorView();
  const s = ed.sheets[ed.sheet];
  return (
    <aside class="side-panel" style={{ width: `${panelWidth.value}px` }} aria-label={Tx("Side panel")}>
      {s && (
        <>
          <p class="spread-hint">{Tx("Drag a photo between two pages to fill both.")}</p>
          <PicturesSection />
          <FiltersSection />
          <SelectionSection />
          <PageSection />
          {s.spine && <SpineSection />}
        </>
      )}
    </aside>
  );
}
