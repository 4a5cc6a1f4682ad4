// The fold guide: the printed sheet folded step by step in 3D, then turned
// into reading position, then read leaf by leaf or opened out again. Time is
// the page's clock, so a test can hold it and step the animation.
import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import { view } from "../api/engine";
import { Tx } from "../i18n/tx";
import { after, cancel, nextFrame, now } from "../platform/clock";
import { type Atlas, markAtlas, paintAtlas, type Wear } from "./guide_atlas";
import { GuideRenderer } from "./guide_renderer";
import type { Guide, GuideCamera, GuideFrame, GuideMark } from "./guide_types";

export interface GuideOf {
  fold: string;
  vi: number;
  /** Paper height / width. */
  aspect: number;
  /** The sheet's width in millimetres, for the paper's thickness. */
  pw?: number;
  /** The spine strip's width in millimetres, on the fold with a spine. */
  spine?: number;
  /** The sheet's spine strip colour, for the page numbers' picture. */
  spineColour?: string;
}

const STEP_MS = 2300;
const FLIP_PER_MS = 1 / 750;
const START_MS = 500;
// A drag of this share of the picture's width turns one leaf; a release
// past this share of a position goes on to the next.
const DRAG_PER_LEAF = 0.45;
const SETTLE = 0.15;
// Times a cut is drawn again while it grows.
const CUT_PAINTS = 40;

function mix(a: GuideCamera, b: GuideCamera, g: number): GuideCamera {
  const m = (x: number, y: number) => x + (y - x) * g;
  return {
    centre: [m(a.centre[0], b.centre[0]), m(a.centre[1], b.centre[1]), m(a.centre[2], b.centre[2])],
    radius: m(a.radius, b.radius),
    elevation: m(a.elevation, b.elevation),
    azimuth: m(a.azimuth, b.azimuth),
  };
}

// During a step's first moments the camera glides from the view of the step
// before to its own; the flip-through keeps one view over all its positions.
function cameraOf(guide: Guide, frame: GuideFrame): GuideCamera {
  if (frame.step === undefined) return guide.flip!.fit;
  const here = guide.fits[frame.step];
  return mix(guide.fits[Math.max(0, frame.step - 1)], here, frame.glide ?? 1);
}

// How far a drag has gone away from the binding: the direction that turns
// leaves onward.
function awayFromBinding(binding: Guide["binding"], dx: number, dy: number): number {
  return binding === "left" ? dx : binding === "right" ? -dx : binding === "bottom" ? -dy : dy;
}

// Only one guide runs at a time: a new one stops the one before.
let running: (() => void) | null = null;

// Which painting of the marks a moment needs: one per step while it moves,
// another when it ends, and a growing cut's several times on its way.
function marksKey(guide: Guide, frame: GuideFrame, flipping: boolean): string {
  if (flipping || frame.step === undefined) return "flip";
  const u = frame.u ?? 0;
  if (u >= 1) return `${frame.step}:end`;
  return guide.steps[frame.step].cut ? `${frame.step}:${Math.floor(u * CUT_PAINTS)}` : `${frame.step}`;
}

/** `wear` dresses the panels in the user's printed pages. */
export function FoldGuide(props: GuideOf & { width: number; wear?: Wear }) {
  const { fold, vi, aspect, pw, spine, spineColour, width, wear } = props;
  const args = useMemo(
    () => ({ fold, vi, aspect, ...(pw ? { pw } : {}), ...(spine !== undefined ? { spine } : {}) }),
    [fold, vi, aspect, pw, spine],
  );
  const guide = useMemo(() => view<Guide | null>("foldGuide", args), [args]);
  const canvas = useRef<HTMLCanvasElement>(null);
  const [, redraw] = useState(0);
  const [failed, setFailed] = useState(false);
  const live = useRef({ t: 0, playing: false, flip: -1, flipTo: -1, last: 0, frame: null as number | null });
  const gpu = useRef<{ r: GuideRenderer; atlas: Atlas; marked: string } | null>(null);
  const drag = useRef<{ x: number; y: number; from: number; id: number } | null>(null);
  const slider = useRef<HTMLInputElement>(null);
  // What the controls and the caption last showed: they are drawn again
  // only when it changes, not at every frame.
  const shown = useRef("");
  const height = Math.round(width * 0.82);

  const n = guide?.steps.length ?? 1;
  const s = live.current;
  const dressing = useRef({ wear, spineColour });
  dressing.current = { wear, spineColour };

  const paint = () => {
    const g = gpu.current;
    if (!g || !guide) return;
    const frame =
      s.flip >= 0
        ? view<GuideFrame>("foldGuide.frame", { ...args, flip: s.flip })
        : view<GuideFrame>("foldGuide.frame", { ...args, t: s.t });
    const key = marksKey(guide, frame, s.flip >= 0);
    if (key !== g.marked) {
      const at = s.flip >= 0 ? 1 : s.t;
      markAtlas(g.atlas, view<{ marks: GuideMark[] }>("foldGuide.marks", { ...args, t: at }).marks);
      g.r.useAtlas(g.atlas);
      g.marked = key;
    }
    g.r.draw(guide, g.atlas, frame, cameraOf(guide, frame));
    const errors = String(g.r.errors);
    if (g.r.canvas.dataset.glErrors !== errors) g.r.canvas.dataset.glErrors = errors;
  };

  const tick = () => {
    s.frame = null;
    const t = now();
    const dt = Math.min(50, t - s.last);
    s.last = t;
    if (s.playing) {
      s.t = Math.min(1, s.t + dt / (STEP_MS * n));
      if (s.t >= 1) s.playing = false;
    }
    if (s.flip >= 0 && s.flip !== s.flipTo) {
      const d = s.flipTo - s.flip;
      s.flip = Math.abs(d) <= dt * FLIP_PER_MS ? s.flipTo : s.flip + Math.sign(d) * dt * FLIP_PER_MS;
    }
    paint();
    if (slider.current) slider.current.value = String(s.t);
    const k = Math.min(n - 1, Math.floor(s.t * n));
    const key = `${k} ${s.playing} ${s.t >= 1} ${s.flip >= 0 ? Math.round(s.flip) : -1}`;
    if (key !== shown.current) {
      shown.current = key;
      redraw((v) => v + 1);
    }
    if (s.playing || (s.flip >= 0 && s.flip !== s.flipTo)) s.frame = nextFrame(tick);
  };

  const wake = () => {
    if (s.frame !== null) return;
    s.last = now();
    s.frame = nextFrame(tick);
  };

  const repaintFaces = () => {
    const g = gpu.current;
    if (!g || !guide) return;
    paintAtlas(guide, dressing.current, g.atlas);
    g.marked = "";
    paint();
  };

  useEffect(repaintFaces, [wear, spineColour]);

  useEffect(() => {
    const c = canvas.current;
    if (!c || !guide) return;
    let renderer: GuideRenderer;
    try {
      renderer = new GuideRenderer(c);
    } catch {
      setFailed(true);
      return;
    }
    running?.();
    gpu.current = { r: renderer, atlas: paintAtlas(guide, dressing.current), marked: "" };
    Object.assign(s, { t: 0, playing: false, flip: -1, flipTo: -1 });
    paint();
    void document.fonts.ready.then(() => {
      if (gpu.current?.r !== renderer) return;
      repaintFaces();
    });
    const reduced = window.matchMedia?.("(prefers-reduced-motion: reduce)").matches;
    const start = reduced
      ? null
      : after(START_MS, () => {
          s.playing = true;
          wake();
        });
    const stop = () => {
      cancel(start);
      cancel(s.frame);
      s.frame = null;
      s.playing = false;
      renderer.release();
      if (gpu.current?.r === renderer) gpu.current = null;
      if (running === stop) running = null;
    };
    running = stop;
    return stop;
  }, [guide]);

  if (!guide) return <p class="fold-guide-none">{Tx("No animation for this fold yet.")}</p>;
  if (failed) return <p class="fold-guide-none">{Tx("3D preview is not available in this browser.")}</p>;

  const k = Math.min(n - 1, Math.floor(s.t * n));
  const atEnd = s.t >= 1;
  const flipping = s.flip >= 0;
  const positions = guide.flip?.labels.length ?? 0;
  const step = (by: number) => {
    s.playing = false;
    if (flipping || (atEnd && by > 0 && positions > 0)) {
      const from = flipping ? s.flipTo : -1;
      const to = Math.max(-1, Math.min(positions - 1, from + by));
      if (to < 0) {
        s.flip = s.flipTo = -1;
      } else {
        if (s.flip < 0) s.flip = 0;
        s.flipTo = to;
      }
    } else {
      const boundary = by > 0 ? Math.floor(s.t * n + 1e-9) + 1 : Math.ceil(s.t * n - 1e-9) - 1;
      s.t = Math.max(0, Math.min(1, boundary / n));
    }
    wake();
  };
  const playPause = () => {
    if (s.playing) {
      s.playing = false;
    } else {
      if (s.t >= 1) s.t = 0;
      s.flip = s.flipTo = -1;
      s.playing = true;
    }
    wake();
  };

  const clampFlip = (p: number) => Math.max(0, Math.min(positions - 1, p));
  const dragStart = (e: PointerEvent) => {
    if (positions === 0 || !(atEnd || flipping)) return;
    (e.currentTarget as Element).setPointerCapture?.(e.pointerId);
    s.playing = false;
    drag.current = { x: e.clientX, y: e.clientY, from: flipping ? s.flip : 0, id: e.pointerId };
  };
  const dragMove = (e: PointerEvent) => {
    const d = drag.current;
    if (!d || d.id !== e.pointerId) return;
    const leaves = awayFromBinding(guide.binding, e.clientX - d.x, e.clientY - d.y) / (DRAG_PER_LEAF * width);
    s.flip = s.flipTo = clampFlip(d.from + leaves);
    wake();
  };
  const dragEnd = (e: PointerEvent) => {
    const d = drag.current;
    if (!d || d.id !== e.pointerId) return;
    drag.current = null;
    const moved = s.flip - d.from;
    const next = moved > 0 ? Math.ceil(s.flip) : Math.floor(s.flip);
    s.flipTo = clampFlip(Math.abs(moved) > SETTLE ? next : Math.round(s.flip));
    wake();
  };

  const dpr = Math.min(2, window.devicePixelRatio || 1);
  const caption = flipping ? (
    <>{Tx("Reading ") + guide.flip!.labels[Math.round(s.flip)]}</>
  ) : (
    <>
      <b>{`${k + 1}/${n} `}</b>
      {guide.steps[k].caption}
      {k === n - 1 && positions > 0 ? " " + Tx("Turn the pages with ›, the arrow keys or by dragging.") : ""}
    </>
  );
  return (
    <div
      class="fold-guide"
      tabIndex={0}
      onKeyDown={(e) => {
        if (e.key === "ArrowRight" || e.key === "ArrowLeft") {
          e.preventDefault();
          step(e.key === "ArrowRight" ? 1 : -1);
        } else if (e.key === " ") {
          e.preventDefault();
          playPause();
        }
      }}
    >
      <canvas
        ref={canvas}
        class="fold-guide-canvas"
        onPointerDown={dragStart}
        onPointerMove={dragMove}
        onPointerUp={dragEnd}
        onPointerCancel={dragEnd}
        width={Math.round(width * dpr)}
        height={Math.round(height * dpr)}
        style={{ width: `${width}px`, height: `${height}px` }}
      />
      <p class="fold-guide-caption" data-step={flipping ? `flip ${Math.round(s.flip)}` : String(k)}>
        {caption}
      </p>
      <div class="fold-guide-controls">
        <button type="button" class="fold-guide-prev" title={Tx("Previous step")} onClick={() => step(-1)}>
          ‹
        </button>
        <button type="button" class="fold-guide-play" onClick={playPause}>
          {s.playing ? Tx("❚❚ Pause") : atEnd ? Tx("↺ Replay") : Tx("▶ Play")}
        </button>
        <button type="button" class="fold-guide-next" title={Tx("Next step")} onClick={() => step(1)}>
          ›
        </button>
        <input
          type="range"
          class="fold-guide-slider"
          ref={slider}
          min={0}
          max={1}
          step={0.0005}
          value={s.t}
          aria-label={Tx("Fold guide")}
          onInput={(e) => {
            s.playing = false;
            s.flip = s.flipTo = -1;
            s.t = Number(e.currentTarget.value);
            wake();
          }}
        />
      </div>
      <p class="fold-guide-legend">
        <span class="valley">{Tx("valley")}</span> <span class="mountain">{Tx("mountain")}</span>{" "}
        <span class="cut">{Tx("cut")}</span>
      </p>
    </div>
  );
}
