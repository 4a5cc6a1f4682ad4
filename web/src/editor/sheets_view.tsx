// The editor's sheets: each with its heading and its drawing. Pointer down
// anywhere on a sheet makes it current.
import { useEffect, useLayoutEffect, useRef } from "preact/hooks";
import { run } from "../api/actions";
import { openFoldGuide } from "../foldguide/fold_guide_window";
import { Tx } from "../i18n/tx";
import { expUI } from "../output/export_window";
import { openMarkup } from "../markup/markup_window";
import { type Area, useAreaSize, usePixelRatio } from "./area_size";
import { attachSheetInput, wheelOnArea } from "./gestures/sheet_input";
import { attachSurface, detachSurface, fitSurface } from "./redraw";
import { flipAll, viewTurned, watchViewTurn } from "./view_turn";
import { keepAnchor, pixelZoom, viewZoom } from "./view_zoom";
import { editorView, type SheetView } from "./zines";

function SheetCanvas(props: { sheet: number; s: SheetView; current: boolean; area: Area; ratio: number }) {
  const ref = useRef<HTMLCanvasElement>(null);
  const { sheet, s, current, area, ratio } = props;
  const size = fitSurface(s.pw, s.ph, area.w, area.h, viewZoom.value, ratio, current, pixelZoom.value);
  // Before paint, so that a new size never shows the old picture stretched
  // for longer than one frame.
  useLayoutEffect(() => {
    const canvas = ref.current;
    if (canvas) attachSurface(sheet, canvas, s.side, size);
    keepAnchor();
  });
  useEffect(() => {
    const canvas = ref.current;
    const unwire = canvas ? attachSheetInput(sheet, canvas) : null;
    return () => {
      unwire?.();
      if (canvas) detachSurface(sheet, canvas);
    };
  }, [sheet]);
  return (
    <canvas
      ref={ref}
      class="sheet-canvas"
      style={{ width: `${size.shownW}px`, height: `${size.shownH}px` }}
      aria-label={Tx("Side {0}", s.side + 1)}
    />
  );
}

function SheetBlock(props: { index: number; s: SheetView; current: boolean; area: Area; ratio: number }) {
  const { index, s, current, area, ratio } = props;
  return (
    <section
      class={current ? "sheet current" : "sheet"}
      data-sheet={index}
      onPointerDown={() => {
        if (!current) void run({ a: "sheet.activate", sheet: index });
      }}
    >
      <header class="sheet-heading">
        <h2 class="sheet-title">{s.heading}</h2>
        {s.sides > 1 && (
          <div class="side-buttons" role="group" aria-label={Tx("Sides")}>
            {Array.from({ length: s.sides }, (_, side) => (
              <button
                type="button"
                key={side}
                class={side === s.side ? "side-button chosen" : "side-button"}
                aria-pressed={side === s.side}
                onClick={() => void run({ a: "side.show", sheet: index, side })}
              >
                {Tx("Side ") + String(side + 1)}
              </button>
            ))}
          </div>
        )}
        <button
          type="button"
          class={viewTurned.value ? "sheet-flip chosen" : "sheet-flip"}
          aria-pressed={viewTurned.value}
          onClick={flipAll}
        >
          {Tx("🙃 Flip 180°")}
        </button>
        <button
          type="button"
          class="sheet-markup"
          title={Tx("Draw on the selected page")}
          onClick={() => void openMarkup()}
        >
          {Tx("✎ Markup")}
        </button>
        <button type="button" class="sheet-fold-guide" onClick={() => openFoldGuide(index)}>
          {Tx("Fold guide")}
        </button>
        <button
          type="button"
          class="sheet-export"
          title={Tx("Export PDF")}
          onClick={() => expUI(index)}
        >
          {Tx("Export PDF")}
        </button>
      </header>
      <SheetCanvas sheet={index} s={s} current={current} area={area} ratio={ratio} />
    </section>
  );
}

export function SheetsView() {
  const ed = editorView();
  const box = useRef<HTMLDivElement>(null);
  // A new area size refits every surface; the ones whose pixels change are
  // marked for drawing when they are given their new size. The fitting
  // leaves the margins and the heading their room itself.
  const area = useAreaSize(box);
  const ratio = usePixelRatio();
  useEffect(watchViewTurn, []);
  const zoom = viewZoom.value;
  // Laid out at the new zoom: the spot under the pointer goes back under it.
  useLayoutEffect(keepAnchor, [zoom]);
  // Zoomed in, half the area on every side lets any edge come to the middle.
  const room = zoom > 1 ? { padding: `${area.h / 2}px ${area.w / 2}px` } : undefined;
  return (
    <div
      class={viewTurned.value ? "sheets turned" : "sheets"}
      ref={box}
      style={room}
      onWheel={wheelOnArea}
    >
      {ed.sheets.map((s, i) => (
        <SheetBlock key={i} index={i} s={s} current={i === ed.sheet} area={area} ratio={ratio} />
      ))}
    </div>
  );
}
