// The in-place editor of a text: a text area laid over the text on the sheet,
// turned and sized like it, that edits it live and goes away when left.
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { run } from "../api/actions";
import { revision } from "../api/revision";
import { measureText } from "../draw/canvas_painter";
import { surfaceOf } from "./redraw";
import { textView, type TextView } from "./text_view";
import { viewTurned } from "./view_turn";

/** The editor's place and look on screen for a text of a sheet shown in `rect`. */
export function editorBox(tv: TextView, rect: { left: number; top: number; width: number; height: number }, turned: boolean) {
  const perMm = rect.width / tv.pw;
  const size = tv.fs * perMm;
  const spacing = (tv.ls / 100) * size;
  const lines = tv.t.split("\n");
  // Measured as the sheet measures it, so the area follows the text while typing.
  const widest = Math.max(0, ...lines.map((l) => measureText(l, tv.font, tv.w, false, size, spacing)));
  const boxW = Math.max(widest + (tv.bg ? 2 * tv.bgp * perMm : 0), tv.box.w * perMm);
  const width = Math.max(boxW + 30, 80);
  const height = lines.length * size * 1.2 + 12;
  const fx = turned ? 1 - tv.x : tv.x;
  const fy = turned ? 1 - tv.y : tv.y;
  return {
    left: rect.left + fx * rect.width - width / 2,
    top: rect.top + fy * rect.height - height / 2,
    width,
    height,
    angle: tv.rot + (turned ? 180 : 0),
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
  const surface = tv ? surfaceOf(tv.sheet) : null;
  if (!tv || tv.text !== editing || !surface) {
    // The text went away (deleted, undone, another selection): nothing to edit.
    queueMicrotask(() => setEditing(null));
    return null;
  }
  const b = editorBox(tv, surface.canvas.getBoundingClientRect(), viewTurned.value);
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
