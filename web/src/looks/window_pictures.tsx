// The Filters window's pictures: the preview of the working stack on one
// photo (or the whole side), and each card's thumbnail through its look
// alone. Every filtered picture is made in the workers; while a slider moves
// the preview uses the quick table, and the full one once it rests.
import { useEffect, useRef, useState } from "preact/hooks";
import { view } from "../api/engine";
import { paintRequest } from "../editor/photo_images";
import * as clock from "../platform/clock";
import { lookPicture, plainPicture } from "./copy_maker";
import type { LookCard } from "./look_catalogue";
import { working } from "./working_stack";

const THUMB = 132;
// How long a stack must rest before the preview is made with its full table.
const REST_MS = 150;

function stackKey(fx: unknown): string {
  return view<string>("filters.key", { fx });
}

function drawBitmap(canvas: HTMLCanvasElement, b: ImageBitmap | null): void {
  if (!b) return;
  if (canvas.width !== b.width) canvas.width = b.width;
  if (canvas.height !== b.height) canvas.height = b.height;
  canvas.getContext("2d")?.drawImage(b, 0, 0);
}

export function FiltersPreview(props: { photo: string; sheet: number; wholeSheet: boolean }) {
  const ref = useRef<HTMLCanvasElement>(null);
  const [held, setHeld] = useState(false);
  const stack = working.value;
  const key = stackKey(stack);
  const asked = useRef(0);
  const quickUntil = useRef(0);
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
      return;
    }
    if (!props.photo) return;
    const px = Math.round(canvas.clientWidth * (window.devicePixelRatio || 1));
    const show = (b: ImageBitmap | null) => {
      if (n === asked.current) {
        drawBitmap(canvas, b);
        canvas.dataset.shown = String(n);
      }
      b?.close();
    };
    if (held) {
      void plainPicture(props.photo, px).then(show, () => {});
      return;
    }
    // A change soon after the last one is a slider being dragged: quick first.
    const t = clock.now();
    const moving = t < quickUntil.current;
    quickUntil.current = t + REST_MS;
    void lookPicture(props.photo, key, px, { quick: moving }).then(show, () => {});
    if (!moving) return;
    const rest = clock.after(REST_MS, () => {
      if (n === asked.current) void lookPicture(props.photo, key, px, { quick: false }).then(show, () => {});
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
  const key = stackKey({ on: true, st: [{ id: props.card.id, n: props.card.n, a: 1, p: props.card.p }] });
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
