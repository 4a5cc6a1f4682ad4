// The editor's sheets: each with its heading and its drawing. Pointer down
// anywhere on a sheet makes it current.
import { useEffect, useRef, useState } from "preact/hooks";
import { drawList } from "../api/engine";
import { paint } from "../draw/canvas_painter";
import { Tx } from "../i18n/tx";
import { revision } from "./settings_store";
import { editorView, run, type SheetView } from "./zines";

const MAX_WIDTH = 1100;
const MAX_HEIGHT_SHARE = 0.78;

// Panel labels are set in Fraunces: drawing before it has loaded would keep
// the fallback face on the canvas until the next redraw.
let face: Promise<unknown> | null = null;
function faceReady(): Promise<unknown> {
  if (!face) {
    face = Promise.race([
      document.fonts.load('600 16px "Fraunces"'),
      new Promise((r) => setTimeout(r, 1500)),
    ]).catch(() => undefined);
  }
  return face;
}

/** The on-screen width of a sheet: the room there is, and not taller than most of the window. */
export function sheetWidth(room: number, pw: number, ph: number, windowHeight: number): number {
  const byHeight = (windowHeight * MAX_HEIGHT_SHARE * pw) / ph;
  return Math.max(120, Math.floor(Math.min(room, MAX_WIDTH, byHeight)));
}

function SheetCanvas(props: { sheet: number; s: SheetView; width: number }) {
  const ref = useRef<HTMLCanvasElement>(null);
  const { sheet, s, width } = props;
  const height = Math.round((width * s.ph) / s.pw);
  const rev = revision.value;
  useEffect(() => {
    let live = true;
    void faceReady().then(() => {
      const canvas = ref.current;
      if (!live || !canvas) return;
      const dpr = window.devicePixelRatio || 1;
      const w = Math.round(width * dpr);
      const h = Math.round(height * dpr);
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
      const ctx = canvas.getContext("2d");
      if (!ctx) return;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, w, h);
      ctx.scale(dpr, dpr);
      try {
        paint(ctx, drawList({ what: "sheet", sheet, side: s.side, width }));
      } catch (e) {
        // A sheet that cannot be drawn stays blank; the banner says why.
        queueMicrotask(() => {
          throw e;
        });
      }
    });
    return () => {
      live = false;
    };
  }, [sheet, s.side, s.pw, s.ph, width, height, rev]);
  return (
    <canvas
      ref={ref}
      class="sheet-canvas"
      style={{ width: `${width}px`, height: `${height}px` }}
      aria-label={Tx("Side {0}", s.side + 1)}
    />
  );
}

function SheetBlock(props: { index: number; s: SheetView; current: boolean; room: number }) {
  const { index, s, current, room } = props;
  const width = sheetWidth(room, s.pw, s.ph, window.innerHeight);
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
      </header>
      <SheetCanvas sheet={index} s={s} width={width} />
    </section>
  );
}

export function SheetsView() {
  const ed = editorView();
  const box = useRef<HTMLDivElement>(null);
  const [room, setRoom] = useState(800);
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const measure = () => setRoom(Math.max(120, el.clientWidth - 48));
    measure();
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    window.addEventListener("resize", measure);
    return () => {
      ro.disconnect();
      window.removeEventListener("resize", measure);
    };
  }, []);
  return (
    <div class="sheets" ref={box}>
      {ed.sheets.map((s, i) => (
        <SheetBlock key={i} index={i} s={s} current={i === ed.sheet} room={room} />
      ))}
    </div>
  );
}
