// The full-window markup editor: the page drawn without its markup as the
// background, the engine's markup layer over it, the tool bar below. Every
// stroke goes to the engine when the pointer lifts; what a gesture draws
// meanwhile is drawn by the engine too, from the samples so far.
import { signal } from "@preact/signals";
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { dispatch, run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { onPhotoChange, paintRequest } from "../editor/photo_images";
import { Tx } from "../i18n/tx";
import { cancel, nextFrame } from "../platform/clock";
import { keepMarkupPictures } from "./markup_pictures";

interface Tool {
  k: "pen" | "marker" | "pencil" | "erase";
  c: string;
  w: number;
  er: "px" | "obj";
  ew: number;
}

interface MarkupView {
  page: number;
  pages: number;
  sheet: number;
  side: number;
  panel: number;
  w: number;
  h: number;
  undo: boolean;
  redo: boolean;
  tool: Tool;
}

type Sample = [number, number, number, boolean];

const LONG_SIDE = 1600;
const COLOURS = ["#1E1A16", "#FBF3E4", "#F2B632", "#E5472F", "#2F9E8F"];
const TOOLS: [Tool["k"], string][] = [
  ["pen", "Pen"],
  ["marker", "Marker"],
  ["pencil", "Pencil"],
  ["erase", "Eraser"],
];

const shown = signal(false);

export function markupOpen(): boolean {
  return shown.value;
}

/** Opens the editor on page n, else on the selected frame's page or the current side's first. */
export async function openMarkup(page?: number): Promise<void> {
  if (shown.value) return;
  const answer = await run(page === undefined ? { a: "markup.open" } : { a: "markup.open", page });
  if (answer) shown.value = true;
}

async function close(cancelled: boolean): Promise<void> {
  if (!shown.value) return;
  shown.value = false;
  await run({ a: "markup.close", cancel: cancelled });
}

/** The editor's own undo and redo, for the menus while it is open. */
export function markupStep(which: "undo" | "redo"): void {
  void run({ a: `markup.${which}` });
}

function markupView(): MarkupView | null {
  void revision.value;
  return view<MarkupView | null>("markup");
}

// The page as the editor shows it, without its markup, 1600 pixels on its long side.
function background(m: MarkupView): OffscreenCanvas {
  const place = { sheet: m.sheet, side: m.side, panel: m.panel, px: LONG_SIDE };
  const size = view<{ w: number; h: number }>("library.pageSize", place);
  const canvas = new OffscreenCanvas(size.w, size.h);
  const ctx = canvas.getContext("2d");
  if (ctx) paintRequest(ctx, { what: "page", ...place, placeholders: true, noMarkup: true });
  return canvas;
}

function ToolIcon({ k, colour }: { k: Tool["k"]; colour: string }) {
  if (k === "erase")
    return (
      <svg viewBox="0 0 24 24" width="22" height="22" aria-hidden="true">
        <path d="M4 15l8-8 6 6-5 5H8z" fill="#F3B8C0" stroke="#1E1A16" stroke-width="1.3" stroke-linejoin="round" />
        <path d="M9 19h11" stroke="#1E1A16" stroke-width="1.3" stroke-linecap="round" />
      </svg>
    );
  const tip = k === "marker" ? "M15 3l6 6-3 3-6-6z" : "M17 3l4 4-2 2-4-4z";
  return (
    <svg viewBox="0 0 24 24" width="22" height="22" aria-hidden="true">
      <path d="M5 19l10-12 3 3L6 20z" fill={k === "pencil" ? "#F2B632" : "#FBF3E4"} stroke="#1E1A16" stroke-width="1.3" />
      <path d={tip} fill={colour} stroke="#1E1A16" stroke-width="1.3" opacity={k === "marker" ? 0.8 : 1} />
      <path d="M4 21l2-1" stroke={colour} stroke-width={k === "marker" ? 3 : 1.6} stroke-linecap="round" />
    </svg>
  );
}

function Surface({ m }: { m: MarkupView }) {
  const stage = useRef<HTMLDivElement>(null);
  const surface = useRef<HTMLCanvasElement>(null);
  const bg = useRef<OffscreenCanvas | null>(null);
  const gesture = useRef<{ id: number; samples: Sample[]; rub: boolean } | null>(null);
  const frame = useRef<number | null>(null);
  const [fit, setFit] = useState({ w: 0, h: 0 });

  const paintNow = () => {
    frame.current = null;
    const canvas = surface.current;
    const ctx = canvas?.getContext("2d");
    if (!canvas || !ctx || !bg.current) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, canvas.width, canvas.height);
    ctx.drawImage(bg.current, 0, 0);
    const g = gesture.current;
    const live = g && !g.rub ? { pts: g.samples } : {};
    paintRequest(ctx, { what: "markup", w: canvas.width, h: canvas.height, ...live });
  };
  const repaint = () => {
    if (frame.current === null) frame.current = nextFrame(paintNow);
  };

  // A new page: its background and a surface of its size.
  useLayoutEffect(() => {
    const canvas = surface.current;
    if (!canvas) return;
    bg.current = background(m);
    canvas.width = bg.current.width;
    canvas.height = bg.current.height;
    paintNow();
  }, [m.sheet, m.side, m.panel]);
  useEffect(repaint);
  useEffect(
    () =>
      onPhotoChange(() => {
        bg.current = background(m);
        repaint();
      }),
    [m.sheet, m.side, m.panel],
  );
  useEffect(() => () => cancel(frame.current), []);

  // As large as the stage allows at the page's ratio, refitted with the stage.
  useEffect(() => {
    const box = stage.current;
    if (!box) return;
    const refit = () => {
      const s = Math.min(box.clientWidth / m.w, box.clientHeight / m.h);
      setFit({ w: Math.max(1, Math.floor(m.w * s)), h: Math.max(1, Math.floor(m.h * s)) });
    };
    const observer = new ResizeObserver(refit);
    observer.observe(box);
    refit();
    return () => observer.disconnect();
  }, [m.w, m.h]);

  // Coalesced samples have no target of their own: positions are the surface's.
  const rect = () => surface.current?.getBoundingClientRect() ?? new DOMRect(0, 0, 1, 1);
  const sample = (e: PointerEvent, r = rect()): Sample => {
    return [(e.clientX - r.left) / r.width, (e.clientY - r.top) / r.height, e.pressure, e.pointerType === "pen"];
  };
  const rubAt = (e: PointerEvent) => {
    const r = rect();
    const [x, y] = sample(e, r);
    const answer = dispatch<{ rubbed?: boolean }>({ a: "markup.rub", x, y, w: r.width, h: r.height });
    if (answer.rubbed) repaint();
  };

  const onDown = (e: PointerEvent) => {
    if (gesture.current || e.button !== 0 || !e.isPrimary) return;
    e.preventDefault();
    (e.currentTarget as HTMLCanvasElement).setPointerCapture(e.pointerId);
    const rub = m.tool.k === "erase" && m.tool.er === "obj";
    gesture.current = { id: e.pointerId, samples: [sample(e)], rub };
    dispatch({ a: "markup.down" });
    if (rub) rubAt(e);
    else repaint();
  };
  const onMove = (e: PointerEvent) => {
    const g = gesture.current;
    if (!g || e.pointerId !== g.id) return;
    if (g.rub) {
      rubAt(e);
      return;
    }
    const all = typeof e.getCoalescedEvents === "function" ? e.getCoalescedEvents() : [];
    const r = rect();
    for (const c of all.length ? all : [e]) g.samples.push(sample(c, r));
    repaint();
  };
  const onUp = (e: PointerEvent) => {
    const g = gesture.current;
    if (!g || e.pointerId !== g.id) return;
    gesture.current = null;
    void run(g.rub ? { a: "markup.up" } : { a: "markup.up", pts: g.samples }).then(repaint);
  };

  return (
    <div class="markup-stage" ref={stage}>
      <canvas
        ref={surface}
        class="markup-surface"
        style={{ width: `${fit.w}px`, height: `${fit.h}px` }}
        onPointerDown={onDown}
        onPointerMove={onMove}
        onPointerUp={onUp}
        onPointerCancel={onUp}
      />
    </div>
  );
}

function ToolBar({ tool }: { tool: Tool }) {
  const [eraserPanel, setEraserPanel] = useState(false);
  const choose = (choice: Partial<Tool>) => void run({ a: "markup.tool", choice });
  return (
    <footer class="markup-tools">
      <div class="markup-tool-row" role="group">
        {TOOLS.map(([k, label]) => (
          <button
            type="button"
            key={k}
            class={tool.k === k ? "markup-tool chosen" : "markup-tool"}
            aria-pressed={tool.k === k}
            title={Tx(label)}
            aria-label={Tx(label)}
            onClick={() => {
              if (k === "erase" && tool.k === "erase") setEraserPanel(!eraserPanel);
              else choose({ k });
            }}
          >
            <ToolIcon k={k} colour={tool.c} />
          </button>
        ))}
      </div>
      <div class="markup-colours" role="group">
        {COLOURS.map((c) => (
          <button
            type="button"
            key={c}
            class={tool.c.toUpperCase() === c && tool.k !== "erase" ? "markup-colour chosen" : "markup-colour"}
            style={{ background: c }}
            aria-label={c}
            onClick={() => choose({ c })}
          />
        ))}
        <input
          type="color"
          class="markup-colour-field"
          title={Tx("Colour")}
          aria-label={Tx("Colour")}
          value={/^#[0-9a-fA-F]{6}$/.test(tool.c) ? tool.c.toLowerCase() : "#1e1a16"}
          onInput={(e) => choose({ c: e.currentTarget.value.toUpperCase() })}
        />
      </div>
      <label class="markup-size">
        {Tx("Size")}
        <input type="range" min={1} max={40} step={1} value={tool.w} onInput={(e) => choose({ w: Number(e.currentTarget.value) })} />
      </label>
      {eraserPanel && tool.k === "erase" && (
        <div class="markup-eraser" role="group" aria-label={Tx("Eraser")}>
          <strong>{Tx("Eraser")}</strong>
          {(
            [
              ["px", "Rub out"],
              ["obj", "Whole line"],
            ] as const
          ).map(([er, label]) => (
            <button
              type="button"
              key={er}
              class={tool.er === er ? "chosen" : ""}
              aria-pressed={tool.er === er}
              onClick={() => {
                choose({ er });
                setEraserPanel(false);
              }}
            >
              {Tx(label)}
            </button>
          ))}
          <label class="markup-size">
            {Tx("Size")}
            <input type="range" min={4} max={80} step={1} value={tool.ew} onInput={(e) => choose({ ew: Number(e.currentTarget.value) })} />
          </label>
        </div>
      )}
    </footer>
  );
}

export function MarkupWindow() {
  useEffect(keepMarkupPictures, []);
  const open = shown.value;
  const m = open ? markupView() : null;
  // Its zine left the front (a tab closed or switched from the menus): the engine lets it go.
  useEffect(() => {
    if (open && !m) void close(true);
  }, [open, m]);
  // Keys pressed here reach nothing behind the window.
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      e.stopImmediatePropagation();
      if ((e.target as HTMLElement | null)?.tagName === "INPUT" && e.key !== "Escape") return;
      const command = e.metaKey || e.ctrlKey;
      if (e.key === "Escape") void close(true);
      else if (command && e.key.toLowerCase() === "z") markupStep(e.shiftKey ? "redo" : "undo");
      else return;
      e.preventDefault();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [open]);
  if (!m) return null;
  return (
    <div class="markup-window" role="dialog" aria-modal="true" aria-label={Tx("Markup")}>
      <header class="markup-top">
        <button type="button" onClick={() => void close(true)}>
          {Tx("Cancel")}
        </button>
        <span class="spacer" />
        <button
          type="button"
          title={Tx("Previous page")}
          aria-label={Tx("Previous page")}
          disabled={m.page <= 1}
          onClick={() => void run({ a: "markup.go", by: -1 })}
        >
          ‹
        </button>
        <span class="markup-page">{Tx("Page {0}", m.page)}</span>
        <button
          type="button"
          title={Tx("Next page")}
          aria-label={Tx("Next page")}
          disabled={m.page >= m.pages}
          onClick={() => void run({ a: "markup.go", by: 1 })}
        >
          ›
        </button>
        <button type="button" title={Tx("Undo")} aria-label={Tx("Undo")} disabled={!m.undo} onClick={() => markupStep("undo")}>
          ↶
        </button>
        <button type="button" title={Tx("Redo")} aria-label={Tx("Redo")} disabled={!m.redo} onClick={() => markupStep("redo")}>
          ↷
        </button>
        <span class="spacer" />
        <button type="button" class="primary" onClick={() => void close(false)}>
          {Tx("Done")}
        </button>
      </header>
      <Surface m={m} />
      <ToolBar tool={m.tool} />
    </div>
  );
}
