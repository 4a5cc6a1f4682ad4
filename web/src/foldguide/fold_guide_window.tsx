// The fold guide window of a sheet: its fold and variant, how to read the
// diagram, the switch between the user's photos and page numbers, the flat
// diagram, the white border to trim first when Fit to printer shrinks the
// sheet, the guide, and how to print and fold it.
import { useEffect, useMemo, useState } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { settings } from "../api/settings";
import { Choice } from "../editor/controls";
import { FoldDiagram } from "../editor/fold_diagram";
import { closeModal, showModal } from "../editor/modal";
import { onPhotoChange, paintRequest } from "../editor/photo_images";
import type { EditorView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { FoldGuide } from "./fold_guide";
import type { Wear } from "./guide_atlas";
import type { SheetGuide } from "./guide_types";

const WIDTH = 400;
const DIAGRAM_WIDTH = 230;
const TRIM_MAX_DPI = 110;

function drawnSide(sheet: number, side: number, dpi: number, w: number, h: number, fit: boolean): HTMLCanvasElement {
  const c = document.createElement("canvas");
  c.width = w;
  c.height = h;
  const ctx = c.getContext("2d") as CanvasRenderingContext2D;
  ctx.fillStyle = "#fff";
  ctx.fillRect(0, 0, w, h);
  paintRequest(ctx, { what: "exportSide", sheet, side, dpi, previews: 1, fit });
  return c;
}

// Each side with a photo or a text drawn once, laid out as printed (not
// fitted to a printer), for the panels to copy their cells from.
function wearOf(sheet: number, g: SheetGuide): Wear {
  const sides: (HTMLCanvasElement | null)[] = [];
  for (const side of g.sides) sides[side] = drawnSide(sheet, side, g.dpi, g.w, g.h, false);
  return { sides, faces: g.faces };
}

function TrimFirst(props: { sheet: number; pw: number; ph: number; onStart: () => void }) {
  const dpi = Math.min(TRIM_MAX_DPI, (2 * WIDTH * 25.4) / props.pw);
  const picture = useMemo(() => {
    const w = Math.round((props.pw / 25.4) * dpi);
    const h = Math.round((props.ph / 25.4) * dpi);
    return drawnSide(props.sheet, 0, dpi, w, h, true);
  }, [props.sheet, dpi]);
  return (
    <div class="fold-guide-trim">
      <canvas
        ref={(c) => {
          if (!c || c.width === picture.width) return;
          c.width = picture.width;
          c.height = picture.height;
          c.getContext("2d")?.drawImage(picture, 0, 0);
        }}
        style={{ width: `${WIDTH}px` }}
      />
      <p>{Tx("Trim the white border along the outline before folding.")}</p>
      <button type="button" class="primary fold-guide-start" onClick={props.onStart}>
        {Tx("Start folding")}
      </button>
    </div>
  );
}

function GuideWindow(props: { sheet: number }) {
  const s = view<EditorView>("editor").sheets[props.sheet];
  const g = view<SheetGuide>("foldGuide.sheet", { sheet: props.sheet });
  const [started, setStarted] = useState(!g.trim);
  const photos = settings.value.gph !== false;
  const hasPictures = g.sides.length > 0;
  // A photo's picture that arrives later (its preview, its look) dresses the panels again.
  const [arrived, setArrived] = useState(0);
  useEffect(() => onPhotoChange(() => setArrived((v) => v + 1)), []);
  const wear = useMemo(
    () => (photos && hasPictures ? wearOf(props.sheet, g) : undefined),
    [photos, hasPictures, props.sheet, arrived],
  );
  const title = `${s.foldName}: ${s.variant}`;
  return (
    <div class="fold-guide-window">
      <header class="modal-head">
        <h2>{title}</h2>
      </header>
      <p>{Tx("Red = cut. Dashed = fold. Rotated labels show how each panel prints.")}</p>
      {hasPictures && (
        <Choice
          label={Tx("Fold guide")}
          value={photos}
          options={[
            [true, Tx("Your photos")],
            [false, Tx("Page numbers")],
          ]}
          onChange={(v) => void run({ a: "settings.set", k: "gph", v })}
        />
      )}
      <FoldDiagram
        fold={g.guide.fold}
        vi={g.guide.vi}
        sides={g.printedSides}
        ratio={g.ratio}
        width={DIAGRAM_WIDTH}
      />
      {started ? (
        <FoldGuide {...g.guide} width={WIDTH} wear={wear} />
      ) : (
        <TrimFirst sheet={props.sheet} pw={s.pw} ph={s.ph} onStart={() => setStarted(true)} />
      )}
      <p class="instructions">{g.instructions}</p>
      <button type="button" class="fold-guide-close" onClick={closeModal}>
        {Tx("Close")}
      </button>
    </div>
  );
}

export function openFoldGuide(sheet: number): void {
  const s = view<EditorView>("editor").sheets[sheet];
  if (!s) return;
  showModal({ label: `${s.foldName}: ${s.variant}`, content: () => <GuideWindow sheet={sheet} /> });
}
