// The page views: every page upright as a reader sees it, as spreads or four
// across. Each page is a canvas wired to the same sheet tool as the Sheet
// view; its points are turned back into its sheet by the engine.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { Tx } from "../i18n/tx";
import { useAreaSize, usePixelRatio } from "./area_size";
import { attachSheetInput, wheelOnArea } from "./gestures/sheet_input";
import { attachPage, detachPage, type PageSurface } from "./page_surfaces";
import { clearSwapPicks, gripDown, swapPicks, swapTwo } from "./page_swap";
import { keepPageAnchor, pageZoom } from "./page_zoom";
import { onViewChange, viewMode } from "./view_mode";
import { editorView } from "./zines";

interface Cell extends PageSurface {
  caption: string;
}

interface Row {
  caption: string;
  cells: (Cell | null)[];
}

function PageCanvas(props: { cell: Cell; ratio: number }) {
  const { cell, ratio } = props;
  const ref = useRef<HTMLCanvasElement>(null);
  useLayoutEffect(() => {
    const canvas = ref.current;
    const root = canvas?.closest(".pages-view");
    if (canvas && root) attachPage(canvas, root, cell, ratio);
  });
  useEffect(() => {
    const canvas = ref.current;
    const unwire = canvas ? attachSheetInput(cell.sheet, canvas, cell.side) : null;
    return () => {
      unwire?.();
      if (canvas) detachPage(canvas);
    };
  }, [cell.sheet, cell.side, cell.panel]);
  const picked = swapPicks.value.includes(cell.number);
  return (
    <div class={picked ? "page-cell picked" : "page-cell"} data-page={cell.number}>
      <canvas
        ref={ref}
        class="page-canvas"
        style={{ width: `${cell.w}px`, height: `${cell.h}px` }}
        aria-label={cell.caption}
      />
      <button
        type="button"
        class="page-grip"
        title={Tx("Drag onto another page to swap them. Click to select.")}
        aria-label={Tx("Select page to swap")}
        aria-pressed={picked}
        onPointerDown={(e) => gripDown(cell.number, e, ref.current)}
      />
      {viewMode.value === "all" && <div class="page-caption">{cell.caption}</div>}
    </div>
  );
}

function SwapBar() {
  const picks = swapPicks.value;
  useEffect(() => {
    if (!picks.length) return;
    const escape = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      clearSwapPicks();
    };
    window.addEventListener("keydown", escape, true);
    return () => window.removeEventListener("keydown", escape, true);
  }, [picks.length]);
  if (!picks.length) return null;
  const [a, b] = picks;
  return (
    <div class="swap-bar" role="toolbar">
      <span>{picks.length === 1 ? Tx("Select one more page to swap with") : Tx("{0} selected", 2)}</span>
      <button
        type="button"
        class="primary"
        disabled={a === undefined || b === undefined}
        onClick={() => a !== undefined && b !== undefined && void swapTwo(a, b)}
      >
        {Tx("Swap pages")}
      </button>
      <button type="button" onClick={clearSwapPicks}>
        {Tx("Cancel")}
      </button>
    </div>
  );
}

/** The first page of the side being edited, brought to the middle of the view. */
function showCurrentSide(): void {
  requestAnimationFrame(() => {
    const ed = editorView();
    const side = ed.sheets[ed.sheet]?.side ?? 0;
    document
      .querySelector(`.page-place[data-sheet="${ed.sheet}"][data-side="${side}"] canvas`)
      ?.scrollIntoView({ block: "center", inline: "center" });
  });
}

export function PagesView() {
  const box = useRef<HTMLDivElement>(null);
  const area = useAreaSize(box);
  const ratio = usePixelRatio();
  const mode = viewMode.value === "all" ? "all" : "spr";
  void revision.value;
  const rows = view<Row[]>("pageRows", { view: mode, W: area.w, H: area.h, zoom: pageZoom.value });
  const zoom = pageZoom.value;
  useLayoutEffect(keepPageAnchor, [zoom]);
  useEffect(() => {
    showCurrentSide();
    return onViewChange(showCurrentSide);
  }, []);
  // Scrolling hides the grips until the pointer moves again.
  const [scrolling, setScrolling] = useState(false);
  return (
    <div
      class={`pages-view ${mode}${scrolling ? " scrolling" : ""}`}
      ref={box}
      onWheel={wheelOnArea}
      onScroll={() => setScrolling(true)}
      onPointerMove={() => scrolling && setScrolling(false)}
    >
      {rows.map((r, i) => (
        <section class="page-row" key={i}>
          {mode === "spr" && <h2 class="page-row-caption">{r.caption}</h2>}
          <div class="page-row-cells">
            {r.cells.map((c, j) =>
              c ? (
                <div class="page-place" key={c.number} data-sheet={c.sheet} data-side={c.side}>
                  <PageCanvas cell={c} ratio={ratio} />
                </div>
              ) : (
                <div class="page-place empty" key={`e${j}`} style={{ width: `${r.cells.find((x) => x)?.w ?? 0}px` }} />
              ),
            )}
          </div>
        </section>
      ))}
      <SwapBar />
    </div>
  );
}
