// "Split one image across covers": the window where one photo is laid over
// a grid of front covers, moved, zoomed and turned, then applied to the
// sheets. Its settings stay with the zine while the program runs.
import { signal } from "@preact/signals";
import { useEffect, useRef } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { busy } from "../editor/busy";
import { checkpoint } from "../editor/gestures/sheet_input";
import { closeModal, showModal } from "../editor/modal";
import { onPhotoChange, paintRequest } from "../editor/photo_images";
import { markAll } from "../editor/redraw";
import { SliderRow } from "../editor/slider_row";
import { toast } from "../editor/toast";
import { tabsView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import * as clock from "../platform/clock";
import {
  clampZoom,
  glideOf,
  glideStep,
  normalTurn,
  photoCorners,
  snapOffset,
  turnedBy,
  wheelFactor,
  zoomAbout,
  zoomTo,
  type Glide,
  type Split,
} from "./cover_moves";
import { drawPreview, photoScale, previewFrame, type Plan } from "./cover_preview";

interface Listed {
  id: string;
  name: string;
  t: string;
}

interface State {
  split: Split;
  /** Changed since the window opened: the preview shows the plan. */
  planned: boolean;
  snapX: boolean;
  snapY: boolean;
}

// The settings last used, by the open zine's key; never saved.
const remembered = new Map<string, Split>();
const state = signal<State | null>(null);

const SNAP_PT = 8;
const CORNER_PT = 14;
const CELLS_MAX = 40;

function zineKey(): string {
  return tabsView().zines.find((z) => z.current)?.key ?? "";
}

function plan(s: Split): Plan | null {
  try {
    return view<Plan>("covers.plan", { split: s });
  } catch {
    return null; // the photo is still loading, or the zine closed
  }
}

function change(next: Partial<Split>, marks: Partial<Omit<State, "split">> = {}): void {
  const st = state.value;
  if (!st) return;
  state.value = { snapX: false, snapY: false, ...marks, split: { ...st.split, ...next }, planned: true };
}

/** Each front cover used, drawn from its sheet for the preview before any change. */
function coverPages(p: Plan, k: number): (HTMLCanvasElement | null)[] {
  const px = Math.max(16, Math.round(Math.max(p.RW, p.RH) * k));
  return p.covers.map((c) => {
    try {
      const size = view<{ w: number; h: number }>("library.pageSize", { ...c, px });
      const canvas = document.createElement("canvas");
      canvas.width = Math.max(1, Math.round(size.w));
      canvas.height = Math.max(1, Math.round(size.h));
      const ctx = canvas.getContext("2d");
      if (!ctx) return null;
      ctx.fillStyle = "#ffffff";
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      paintRequest(ctx, { what: "page", ...c, px, previews: true });
      return canvas;
    } catch {
      return null;
    }
  });
}

interface Press {
  kind: "move" | "turn";
  x: number;
  y: number;
  start: Split;
  rawX: number;
  rawY: number;
  lastTime: number;
  vx: number;
  vy: number;
  from: number;
}

function Preview(props: { p: Plan; st: State }) {
  const { p, st } = props;
  const canvas = useRef<HTMLCanvasElement>(null);
  const press = useRef<Press | null>(null);
  const frame = useRef<number | null>(null);
  const glide = useRef<{ g: Glide; last: number; id: number } | null>(null);
  const pages = useRef<{ key: string; pages: (HTMLCanvasElement | null)[] } | null>(null);
  const f = previewFrame(p, st.split);

  // Canvas pixels per screen point, as the canvas is shown now.
  const ratio = () => {
    const c = canvas.current;
    const w = c?.getBoundingClientRect().width ?? 0;
    return c && w > 0 ? c.width / w : 1;
  };
  // A pointer's place on the grid, millimetres from its top-left corner.
  const gridPoint = (e: { clientX: number; clientY: number }) => {
    const c = canvas.current;
    const r = c?.getBoundingClientRect();
    if (!c || !r || r.width === 0) return { x: 0, y: 0 };
    return {
      x: ((e.clientX - r.left) * (c.width / r.width)) / f.k - f.margin,
      y: ((e.clientY - r.top) * (c.height / r.height)) / f.k - f.margin,
    };
  };

  // At most one drawing a display frame.
  useEffect(() => {
    if (frame.current !== null) return;
    frame.current = clock.nextFrame(() => {
      frame.current = null;
      const c = canvas.current;
      const now = state.value;
      if (!c || !now) return;
      const latest = plan(now.split);
      if (!latest) return;
      let shown: (HTMLCanvasElement | null)[] = [];
      if (!now.planned) {
        const key = JSON.stringify(latest.covers) + `${now.split.C}×${now.split.R}`;
        if (pages.current?.key !== key) pages.current = { key, pages: coverPages(latest, previewFrame(latest, now.split).k) };
        shown = pages.current.pages;
      }
      drawPreview(c, latest, now.split, { planned: now.planned, snapX: now.snapX, snapY: now.snapY, px: ratio(), pages: shown });
    });
  });
  useEffect(
    () => () => {
      clock.cancel(frame.current);
      if (glide.current) clock.cancel(glide.current.id);
    },
    [],
  );

  const moveBy = (dxPt: number, dyPt: number, snap: boolean, from: Split, rawX: number, rawY: number) => {
    const scale = ratio() / f.k;
    const nx = rawX + (dxPt * scale) / p.MW, ny = rawY + (dyPt * scale) / p.MH;
    const reach = (SNAP_PT * ratio()) / f.k;
    const sx = snap ? snapOffset(nx, p.MW, reach) : { v: nx, snapped: false };
    const sy = snap ? snapOffset(ny, p.MH, reach) : { v: ny, snapped: false };
    state.value = { split: { ...from, ox: sx.v, oy: sy.v }, planned: true, snapX: sx.snapped, snapY: sy.snapped };
    return { nx, ny };
  };

  const glideOn = () => {
    const gl = glide.current;
    const st0 = state.value;
    if (!gl || !st0) return;
    const t = clock.now();
    const step = glideStep(gl.g, t - gl.last);
    moveBy(step.dx, step.dy, false, st0.split, st0.split.ox, st0.split.oy);
    if (!step.next) {
      glide.current = null;
      return;
    }
    glide.current = { g: step.next, last: t, id: clock.nextFrame(glideOn) };
  };

  const onDown = (e: PointerEvent) => {
    const c = canvas.current;
    const now = state.value;
    if (!c || !now || e.button !== 0) return;
    if (glide.current) {
      clock.cancel(glide.current.id);
      glide.current = null;
    }
    c.setPointerCapture(e.pointerId);
    const g = gridPoint(e);
    const s = now.split;
    const K = photoScale(p, s);
    const reach = (CORNER_PT * ratio()) / f.k;
    const corner = photoCorners(s, p.nw, p.nh, p.MW, p.MH, K).some(([x, y]) => Math.hypot(x - g.x, y - g.y) <= reach);
    const cx = p.MW / 2 + s.ox * p.MW, cy = p.MH / 2 + s.oy * p.MH;
    press.current = {
      kind: corner ? "turn" : "move",
      x: e.clientX,
      y: e.clientY,
      start: s,
      rawX: s.ox,
      rawY: s.oy,
      lastTime: clock.now(),
      vx: 0,
      vy: 0,
      from: (Math.atan2(g.y - cy, g.x - cx) * 180) / Math.PI,
    };
  };

  const onMove = (e: PointerEvent) => {
    const pr = press.current;
    const now = state.value;
    if (!pr || !now) return;
    const t = clock.now();
    if (pr.kind === "turn") {
      const g = gridPoint(e);
      const s = pr.start;
      const cx = p.MW / 2 + s.ox * p.MW, cy = p.MH / 2 + s.oy * p.MH;
      const to = (Math.atan2(g.y - cy, g.x - cx) * 180) / Math.PI;
      change({ rt: turnedBy(s.rt, pr.from, to, e.shiftKey) });
      return;
    }
    const dx = e.clientX - pr.x, dy = e.clientY - pr.y;
    if (dx === 0 && dy === 0) return;
    const dt = Math.max(1, t - pr.lastTime);
    pr.vx = pr.vx / 2 + dx / dt / 2;
    pr.vy = pr.vy / 2 + dy / dt / 2;
    pr.lastTime = t;
    pr.x = e.clientX;
    pr.y = e.clientY;
    const raw = moveBy(dx, dy, !e.shiftKey, now.split, pr.rawX, pr.rawY);
    pr.rawX = raw.nx;
    pr.rawY = raw.ny;
  };

  const onUp = () => {
    const pr = press.current;
    press.current = null;
    if (!pr || pr.kind !== "move") return;
    const g = glideOf(pr.vx, pr.vy, clock.now() - pr.lastTime);
    if (g) glide.current = { g, last: clock.now(), id: clock.nextFrame(glideOn) };
    else if (state.value) state.value = { ...state.value, snapX: false, snapY: false };
  };

  const onWheel = (e: WheelEvent) => {
    e.preventDefault();
    const now = state.value;
    if (!now) return;
    const g = gridPoint(e);
    change(zoomAbout(now.split, wheelFactor(e.deltaY, e.ctrlKey), g.x - p.MW / 2, g.y - p.MH / 2, p.MW, p.MH));
  };

  return (
    <canvas
      ref={canvas}
      class="covers-preview"
      width={f.w}
      height={f.h}
      aria-label={Tx("Split one image across covers")}
      onPointerDown={onDown}
      onPointerMove={onMove}
      onPointerUp={onUp}
      onPointerCancel={onUp}
      onWheel={onWheel}
    />
  );
}

const ARROWS: Record<string, [number, number]> = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// Arrow keys nudge the image by screen points, never while typing in a field.
function nudge(e: KeyboardEvent): void {
  const el = e.target;
  if (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement || el instanceof HTMLSelectElement) return;
  const d = ARROWS[e.key];
  const now = state.value;
  const c = document.querySelector<HTMLCanvasElement>(".covers-preview");
  const p = now && plan(now.split);
  if (!d || !now || !c || !p || e.ctrlKey || e.metaKey || e.altKey) return;
  e.preventDefault();
  const step = e.shiftKey ? 10 : 1;
  const w = c.getBoundingClientRect().width;
  const k = previewFrame(p, now.split).k;
  const mm = (step * (w > 0 ? c.width / w : 1)) / k;
  change({ ox: now.split.ox + (d[0] * mm) / p.MW, oy: now.split.oy + (d[1] * mm) / p.MH });
}

async function apply(s: Split): Promise<void> {
  remembered.set(zineKey(), s);
  const job = busy(Tx("Splitting the image across the covers…"), true);
  try {
    checkpoint();
    const answer = await run({ a: "covers.apply", split: s });
    if (!answer) return;
    closeModal();
    markAll();
  } finally {
    job.end();
  }
}

async function clearCovers(): Promise<void> {
  const answer = await run<{ done?: boolean }>({ a: "covers.clear" });
  if (!answer?.done) return;
  markAll();
  if (state.value) state.value = { ...state.value, planned: false };
}

function CountField(props: { label: string; id: string; value: number; onChange: (v: number) => void }) {
  return (
    <label class="covers-count" for={props.id}>
      <span>{props.label}</span>
      <input
        id={props.id}
        type="number"
        min={1}
        max={CELLS_MAX}
        step={1}
        value={props.value}
        onKeyDown={(e) => e.stopPropagation()}
        onChange={(e) => {
          const n = Math.round(Number(e.currentTarget.value));
          if (Number.isFinite(n)) props.onChange(Math.min(CELLS_MAX, Math.max(1, n)));
        }}
      />
    </label>
  );
}

function CoversBody(props: { photos: Listed[] }) {
  const st = state.value;
  if (!st) return null;
  const s = st.split;
  const p = plan(s);
  const presets: [string, number, number][] = [
    [Tx("4 × 4"), 4, 4],
    [Tx("16 in a row"), 16, 1],
    [Tx("8 × 2"), 8, 2],
  ];
  return (
    <div class="covers-window">
      <header class="modal-head">
        <h2>{Tx("Split one image across covers")}</h2>
        <div class="covers-head-buttons">
          <button type="button" onClick={closeModal}>
            {Tx("Close")}
          </button>
          <button type="button" class="primary covers-apply" disabled={!p} onClick={() => void apply(s)}>
            {Tx("Apply")}
          </button>
        </div>
      </header>
      <div class="covers-columns">
        <div class="covers-main">
          <p class="muted">
            {Tx(
              "Drag to move, pinch or scroll to resize, drag a corner to rotate (Shift: 15° steps). Arrow keys nudge (Shift: 10×). Hold Shift while dragging to skip centre snapping.",
            )}
          </p>
          {p ? <Preview p={p} st={st} /> : <p class="muted">{Tx("The photo is still loading.")}</p>}
          {st.planned && <p class="covers-status">{Tx("Not applied yet: click Apply.")}</p>}
          <SliderRow
            label={Tx("Zoom")}
            id="covers-zoom"
            value={s.zm}
            range={{ min: 0.3, max: 8, step: 0.01, mult: 100, unit: "%" }}
            onChange={(v) => change(zoomTo(s, clampZoom(v)))}
          />
          <SliderRow
            label={Tx("Rotate")}
            id="covers-rotate"
            value={s.rt}
            range={{ min: -180, max: 180, step: 1, unit: "°" }}
            snap={{ step: 15, base: 0 }}
            onChange={(v) => change({ rt: normalTurn(v) })}
          />
          <div class="covers-buttons">
            <button type="button" onClick={() => change({ zm: 1, ox: 0, oy: 0 })}>
              {Tx("Fill")}
            </button>
            <button type="button" disabled={!p} onClick={() => p && change({ zm: clampZoom(p.fit), ox: 0, oy: 0 })}>
              {Tx("Fit")}
            </button>
            <button type="button" onClick={() => change({ rt: normalTurn(s.rt + 180) })}>
              {Tx("Flip 180")}
            </button>
            <button type="button" class="covers-clear" onClick={() => void clearCovers()}>
              {Tx("Clear")}
            </button>
          </div>
        </div>
        <aside class="covers-side">
          <h3>{Tx("Image")}</h3>
          <div class="covers-photos">
            {props.photos.map((ph) => (
              <button
                type="button"
                key={ph.id}
                class={ph.id === s.id ? "chosen" : ""}
                aria-pressed={ph.id === s.id}
                title={ph.name}
                onClick={() => change({ id: ph.id })}
              >
                <img src={ph.t} alt={ph.name} />
              </button>
            ))}
          </div>
          <h3>{Tx("Layout")}</h3>
          <div class="covers-choice" role="group">
            {presets.map(([label, C, R]) => (
              <button
                type="button"
                key={label}
                class={s.C === C && s.R === R ? "chosen" : ""}
                aria-pressed={s.C === C && s.R === R}
                onClick={() => change({ C, R })}
              >
                {label}
              </button>
            ))}
          </div>
          <div class="covers-counts">
            <CountField label={Tx("Columns")} id="covers-columns" value={s.C} onChange={(C) => change({ C })} />
            <CountField label={Tx("Rows")} id="covers-rows" value={s.R} onChange={(R) => change({ R })} />
          </div>
          {p && (
            <p class="covers-info">
              {p.info}
              <br />
              {p.size} <span class={p.low ? "covers-low" : ""}>{p.dpi}</span>
            </p>
          )}
          <h3>{Tx("Front covers")}</h3>
          <SliderRow
            label={Tx("Space around image")}
            id="covers-space"
            value={s.b}
            range={{ min: 0, max: 30, step: 0.5, unit: "mm" }}
            onChange={(b) => change({ b })}
          />
          <SliderRow
            label={Tx("Corner rounding")}
            id="covers-rounding"
            value={s.rd}
            range={{ min: 0, max: 20, step: 0.5, unit: "mm" }}
            onChange={(rd) => change({ rd })}
          />
          <p class="muted">{Tx("Apply sets every Front cover to these.")}</p>
          <p class="muted">
            {Tx("Each sheet's Front cover gets its slice. Put the finished zines together in the same order as the sheet tabs.")}
          </p>
        </aside>
      </div>
    </div>
  );
}

/** Opens the window over the current sheet, or says why it cannot. */
export function openCovers(): void {
  let start: { split?: Split; refusal?: string };
  try {
    start = view("covers.start", { remembered: remembered.get(zineKey()) ?? null });
  } catch {
    return; // no zine open
  }
  if (!start.split) {
    if (start.refusal) toast(start.refusal);
    return;
  }
  const photos = view<Listed[]>("pictures.list");
  state.value = { split: start.split, planned: false, snapX: false, snapY: false };
  // A photo decoded while the window is open may complete the plan, once
  // the engine has been told its size (just after the change).
  const stop = onPhotoChange(() => {
    clock.after(0, () => {
      if (state.value) state.value = { ...state.value };
    });
  });
  window.addEventListener("keydown", nudge);
  showModal({
    label: Tx("Split one image across covers"),
    wide: true,
    content: () => <CoversBody photos={photos} />,
    cleanup: () => {
      stop();
      window.removeEventListener("keydown", nudge);
      state.value = null;
    },
  });
}
