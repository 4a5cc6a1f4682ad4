// The Filters window's pictures: the preview of the working stack on one
// photo (or the whole side), and each card's thumbnail through its look
// alone. Every filtered picture is made in the workers; while a slider moves
// the preview uses the quick table, and the full one once it rests.
import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import { view } from "../api/engine";
import { paintRequest } from "../editor/photo_images";
import * as clock from "../platform/clock";
import { lookPicture, plainPicture } from "./copy_maker";
import type { LookCard } from "./look_catalogue";
import { working } from "./working_stack";

const THUMB = 132;
// How long a stack must rest before the preview is made with its full look
// (and the sheets behind the window follow it).
export const REST_MS = 150;

function stackKey(fx: unknown): string {
  return view<string>("filters.key", { fx });
}

function drawBitmap(canvas: HTMLCanvasElement, b: ImageBitmap | null): void {
  if (!b) return;
  if (canvas.width !== b.width) canvas.width = b.width;
  if (canvas.height !== b.height) canvas.height = b.height;
  canvas.getContext("2d")?.drawImage(b, 0, 0);
}

// One picture in the making at a time: changes that come meanwhile wait, and
// only the latest of them is made next, so a slider dragged faster than the
// pictures come never piles up work.
function useLatest(): (job: () => Promise<void>) => void {
  const running = useRef(false);
  const next = useRef<(() => Promise<void>) | null>(null);
  return (job) => {
    next.current = job;
    if (running.current) return;
    running.current = true;
    void (async () => {
      for (let j = next.current; j; j = next.current) {
        next.current = null;
        await j().catch(() => {});
      }
      running.current = false;
    })();
  };
}

export function FiltersPreview(props: { photo: string; sheet: number; wholeSheet: boolean }) {
  const ref = useRef<HTMLCanvasElement>(null);
  const [held, setHeld] = useState(false);
  const stack = working.value;
  const key = stackKey(stack);
  const asked = useRef(0);
  const shown = useRef(0);
  // What the last picture asked for showed, but for its look.
  const lastPicture = useRef("");
  const run = useLatest();
  useEffect(() => {
    const canvas = ref.current;
    if (!canvas) return;
    const n = ++asked.current;
    // Which change the picture shows, for the benchmark that times it.
    canvas.dataset.asked = String(n);
    if (props.wholeSheet) {
      const w = Math.round(canvas.clientWidth * (window.devicePixelRatio || 1));
      const ed = view<{ sheets: { pw: number; ph: number; side: number }[] }>("editor");
      const s = ed.sheets[props.sheet];
      if (!s) return;
      canvas.width = w;
      canvas.height = Math.round((w * s.ph) / s.pw);
      const ctx = canvas.getContext("2d");
      if (ctx) paintRequest(ctx, { what: "sheet", sheet: props.sheet, side: s.side, width: w });
      shown.current = n;
      canvas.dataset.shown = String(n);
      lastPicture.current = "";
      return;
    }
    if (!props.photo) return;
    const px = Math.round(canvas.clientWidth * (window.devicePixelRatio || 1));
    // A picture newer than the one on show is shown even when newer ones
    // are asked for: while a slider moves, the preview follows it.
    const show = (m: number) => (b: ImageBitmap | null) => {
      if (m > shown.current) {
        shown.current = m;
        drawBitmap(canvas, b);
        canvas.dataset.shown = String(m);
      }
      b?.close();
    };
    const picture = `${props.photo}|${px}|${held}`;
    // Only the look changed (a slider moves): the quick table first, and the
    // full look once the stack has rested.
    const quick = picture === lastPicture.current;
    lastPicture.current = picture;
    if (held) {
      run(() => plainPicture(props.photo, px).then(show(n)));
      return;
    }
    // While it moves, half as many pixels each way: a quarter of the work,
    // and the full picture once it rests.
    const size = quick ? Math.max(1, Math.round(px / 2)) : px;
    run(() => lookPicture(props.photo, key, size, { quick, keep: true }).then(show(n)));
    if (!quick) return;
    const rest = clock.after(REST_MS, () => {
      if (n !== asked.current) return;
      const m = ++asked.current;
      canvas.dataset.asked = String(m);
      run(() => lookPicture(props.photo, key, px, { quick: false, keep: true }).then(show(m)));
    });
    return () => clock.cancel(rest);
  }, [props.photo, props.sheet, props.wholeSheet, key, held]);
  return (
    <canvas
      ref={ref}
      class="filters-preview"
      onPointerDown={(e) => {
        e.currentTarget.setPointerCapture(e.pointerId);
        setHeld(true);
      }}
      onPointerUp={() => setHeld(false)}
      onPointerCancel={() => setHeld(false)}
    />
  );
}

export function CardThumb(props: { photo: string; card: LookCard }) {
  const ref = useRef<HTMLCanvasElement>(null);
  // The window renders again at every move of a slider; the cards' looks
  // stay the same, so the engine is asked for their keys only when they change.
  const { id, n, p } = props.card;
  const params = JSON.stringify(p);
  const key = useMemo(() => stackKey({ on: true, st: [{ id, n, a: 1, p }] }), [id, n, params]);
  useEffect(() => {
    const canvas = ref.current;
    if (!canvas || !props.photo) return;
    let live = true;
    const px = Math.round(THUMB * (window.devicePixelRatio || 1));
    void lookPicture(props.photo, key, px, { quick: false, square: true }).then(
      (b) => {
        if (live) drawBitmap(canvas, b);
        b.close();
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, [props.photo, key]);
  return <canvas ref={ref} class="look-thumb" width={THUMB} height={THUMB} aria-hidden="true" />;
}
