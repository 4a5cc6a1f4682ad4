// The in-place editor of a text: a text area laid over the text where it is
// shown (on its sheet, or on its page in the page views), turned and sized
// like it, that edits it live and goes away when left.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { measureText } from "../draw/canvas_painter";
import { pageCanvas, pointedPage } from "./page_surfaces";
import { surfaceOf } from "./redraw";
import { textView, type TextView } from "./text_view";
import { pageViewShown } from "./view_mode";
import { viewTurned } from "./view_turn";
import { editorView } from "./zines";

/** Where a text shows on screen: its centre in client points, points per millimetre and its angle. */
export interface TextPlace {
  cx: number;
  cy: number;
  perMm: number;
  angle: number;
}

/** The text's place on its sheet's surface, mirrored while the view is turned. */
function onSheet(tv: TextView): TextPlace | null {
  const surface = surfaceOf(tv.sheet);
  if (!surface) return null;
  const r = surface.canvas.getBoundingClientRect();
  const turned = viewTurned.value;
  return {
    cx: r.left + (turned ? 1 - tv.x : tv.x) * r.width,
    cy: r.top + (turned ? 1 - tv.y : tv.y) * r.height,
    perMm: r.width / tv.pw,
    angle: tv.rot + (turned ? 180 : 0),
  };
}

/**
 * The text's place on an upright page: the page last pointed at (where it
 * was double-clicked), else the page its centre lies on.
 */
function onPage(tv: TextView): TextPlace | null {
  const side = editorView().sheets[tv.sheet]?.side ?? 0;
  const pointed = pointedPage();
  // Every shown page is as wide as the others: any of the side's gives the scale.
  const probe = pageCanvas(tv.sheet, side, pointed?.panel);
  if (!probe) return null;
  const at = view<{ panel: number; x: number; y: number; turn: number; perMm: number }>("page.textPlace", {
    ...(pointed ? { panel: pointed.panel } : {}),
    w: probe.getBoundingClientRect().width,
  });
  const canvas = pageCanvas(tv.sheet, side, at.panel);
  if (!canvas) return null;
  const r = canvas.getBoundingClientRect();
  return { cx: r.left + r.width / 2 + at.x, cy: r.top + r.height / 2 + at.y, perMm: at.perMm, angle: tv.rot - at.turn };
}

/** The editor's box and look on screen for a text shown at `place`. */
export function editorBox(tv: TextView, place: TextPlace) {
  const { perMm } = place;
  const size = tv.fs * perMm;
  const spacing = (tv.ls / 100) * size;
  const lines = tv.t.split("\n");
  // Measured as the sheet measures it, so the area follows the text while typing.
  const widest = Math.max(0, ...lines.map((l) => measureText(l, tv.font, tv.w, false, size, spacing)));
  const boxW = Math.max(widest + (tv.bg ? 2 * tv.bgp * perMm : 0), tv.box.w * perMm);
  const width = Math.max(boxW + 30, 80);
  const height = lines.length * size * 1.2 + 12;
  return {
    left: place.cx - width / 2,
    top: place.cy - height / 2,
    width,
    height,
    angle: place.angle,
    size,
    spacing,
  };
}

/**
 * Mounted once; opens on the sheet tool's "qf-edit-text" for the text it
 * names, which the tool has selected.
 */
export function TextEditor() {
  const [editing, setEditing] = useState<number | null>(null);
  const [, setTick] = useState(0);
  const area = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
    const open = (e: Event) => {
      const text = (e as CustomEvent<{ text: number }>).detail?.text;
      if (typeof text === "number") setEditing(text);
    };
    window.addEventListener("qf-edit-text", open);
    return () => window.removeEventListener("qf-edit-text", open);
  }, []);

  // The sheets scroll and resize under it: follow them.
  useEffect(() => {
    if (editing === null) return;
    const follow = () => setTick((n) => n + 1);
    window.addEventListener("scroll", follow, true);
    window.addEventListener("resize", follow);
    return () => {
      window.removeEventListener("scroll", follow, true);
      window.removeEventListener("resize", follow);
    };
  }, [editing]);

  useLayoutEffect(() => {
    if (editing === null || !area.current) return;
    area.current.focus();
    area.current.select();
  }, [editing]);

  void revision.value;
  if (editing === null) return null;
  const tv = textView();
  const place = tv ? (pageViewShown() ? onPage(tv) : onSheet(tv)) : null;
  if (!tv || tv.text !== editing || !place) {
    // The text went away (deleted, undone, another selection): nothing to edit.
    queueMicrotask(() => setEditing(null));
    return null;
  }
  const b = editorBox(tv, place);
  const close = () => {
    setEditing(null);
    revision.value++;
  };
  return (
    <textarea
      ref={area}
      class="text-in-place"
      aria-label={tv.header}
      value={tv.t}
      spellcheck={false}
      style={{
        left: `${b.left}px`,
        top: `${b.top}px`,
        width: `${b.width}px`,
        height: `${b.height}px`,
        transform: `rotate(${b.angle}deg)`,
        fontFamily: `"${tv.font.replace(/["\\]/g, "")}", serif`,
        fontWeight: String(tv.w),
        fontSize: `${b.size}px`,
        letterSpacing: `${b.spacing}px`,
        color: tv.col,
      }}
      onInput={(e) => void run({ a: "text.set", field: "t", value: e.currentTarget.value })}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === "Escape") e.currentTarget.blur();
      }}
      onBlur={close}
    />
  );
}
