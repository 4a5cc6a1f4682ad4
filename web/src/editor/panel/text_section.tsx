// The Selection section for a text, and the text tool: "+ Text" in the
// section's heading, the text's own fields, and the in-place editor.
import { run } from "../../api/actions";
import { view } from "../../api/engine";
import { Tx } from "../../i18n/tx";
import { ButtonRow, ColourRow, Group, MenuRow, Switch } from "../controls";
import { paintRequest } from "../photo_images";
import { SliderRow, type SliderRange } from "../slider_row";
import { TextEditor } from "../text_editor";
import { askFace, textView, type TextView } from "../text_view";

type Field = keyof TextView;

/**
 * The page a new text goes on, drawn small, whose brightness picks the new
 * text's colour. Nothing when it cannot be drawn: the engine then takes ink.
 */
function inkOfNewTextPage(): { ink?: number[]; iw?: number; ih?: number } {
  try {
    const pg = view<{ sheet: number; side: number; panel: number; px: number; w: number; h: number } | null>(
      "text.inkPage",
    );
    if (!pg || pg.w <= 0 || pg.h <= 0) return {};
    const canvas = new OffscreenCanvas(pg.w, pg.h);
    const ctx = canvas.getContext("2d", { willReadFrequently: true });
    if (!ctx) return {};
    paintRequest(ctx, {
      what: "page",
      sheet: pg.sheet,
      side: pg.side,
      panel: pg.panel,
      px: pg.px,
      editing: true,
      fast: true,
      screen: true,
    });
    return { ink: Array.from(ctx.getImageData(0, 0, pg.w, pg.h).data), iw: pg.w, ih: pg.h };
  } catch {
    return {};
  }
}

/** "+ Text": a new text on the selected frame's page (or the first), selected. */
export async function addText(): Promise<number | null> {
  const answer = await run<{ text?: number }>({ a: "text.new", ...inkOfNewTextPage() });
  if (!answer || answer.text === undefined) return null;
  const tv = textView();
  if (tv) askFace(tv.font, tv.w);
  return answer.text;
}

/** The same, then straight into the in-place editor (the T key's way). */
export async function addTextAndEdit(): Promise<void> {
  const text = await addText();
  if (text !== null) window.dispatchEvent(new CustomEvent("qf-edit-text", { detail: { text } }));
}

export function AddTextButton() {
  return (
    <>
      <button type="button" class="add-text" onClick={() => void addText()}>
        {Tx("+ Text")}
      </button>
      <TextEditor />
    </>
  );
}

function set(field: Field, value: unknown): void {
  void run({ a: "text.set", field, value });
}

/** A switch in a group's heading. */
export function TextSection(_props: { text: number }) {
  const tv = textView();
  if (!tv) return null;
  const r = (key: string, unit: string, mult?: number): SliderRange => ({ ...tv.ranges[key], unit, mult });
  const slider = (field: Field, label: string, range: SliderRange, snap?: { step: number; base: number }) => (
    <SliderRow
      label={label}
      id={`text-${field}`}
      value={tv[field] as number}
      range={range}
      snap={snap}
      onChange={(v) => set(field, v)}
    />
  );
  const stepFont = (e: KeyboardEvent) => {
    if (e.key !== "ArrowUp" && e.key !== "ArrowDown") return;
    // The menu would move its own choice; the step also tells which face it is.
    e.preventDefault();
    e.stopPropagation();
    void run<{ font?: string }>({ a: "text.step", dir: e.key === "ArrowUp" ? -1 : 1 }).then((a) => {
      if (a?.font) askFace(a.font, tv.w);
    });
  };
  // Keys in the section's controls are theirs: arrows on a menu or slider
  // must not also nudge the text or step its face on the sheet.
  const keepKeys = (e: KeyboardEvent) => {
    if (!e.ctrlKey && !e.metaKey) e.stopPropagation();
  };
  return (
    <div class="text-section" onKeyDown={keepKeys}>
      <div class="text-head">
        <span class="text-title">{tv.header}</span>
        <span class="text-line">{tv.line}</span>
      </div>
      <textarea
        class="text-body"
        rows={3}
        aria-label={tv.header}
        value={tv.t}
        onInput={(e) => set("t", e.currentTarget.value)}
      />
      <Group title={Tx("Type")}>
        <MenuRow
          label={Tx("Font")}
          id="text-font"
          value={tv.font}
          options={tv.fonts.map((f) => [f.family, f.label] as [string, string])}
          onKeyDown={stepFont}
          onChange={(font) => {
            set("font", font);
            askFace(font, tv.w);
          }}
        />
        <MenuRow
          label={Tx("Weight")}
          id="text-w"
          value={tv.w}
          options={tv.weights.map((w) => [w.w, w.label] as [number, string])}
          onChange={(w) => {
            set("w", w);
            askFace(tv.font, w);
          }}
        />
        {slider("fs", Tx("Size"), r("fs", "mm"))}
        {slider("ls", Tx("Letter spacing"), r("ls", "%"))}
        {slider("rot", Tx("Rotate"), r("rot", "°"), { step: 15, base: 0 })}
        <ColourRow label={Tx("Colour")} id="text-col" value={tv.col} strip onChange={(v) => set("col", v)} />
      </Group>
      <Group
        title={Tx("Background")}
        head={<Switch label={Tx("Background")} id="text-bg" on={tv.bg} onChange={(on) => set("bg", on)} />}
      >
        {tv.bg && (
          <>
            <ColourRow label={Tx("Colour")} id="text-bgc" value={tv.bgc} onChange={(v) => set("bgc", v)} />
            {slider("bga", Tx("Opacity"), r("bga", "%", 100))}
            {slider("bgp", Tx("Padding"), r("bgp", "mm"))}
            {slider("bgr", Tx("Corners"), r("bgr", "mm"))}
          </>
        )}
      </Group>
      <Group
        title={Tx("Drop shadow")}
        head={<Switch label={Tx("Drop shadow")} id="text-on" on={tv.on} onChange={(on) => set("on", on)} />}
      >
        {tv.on && (
          <>
            <ColourRow label={Tx("Colour")} id="text-sc" value={tv.sc} onChange={(v) => set("sc", v)} />
            {slider("sa", Tx("Opacity"), r("sa", "%", 100))}
            {slider("sg", Tx("Angle"), r("sg", "°"))}
            {slider("sd", Tx("Distance"), r("sd", "mm"))}
            {slider("sb", Tx("Feather"), r("sb", "mm"))}
          </>
        )}
      </Group>
      <ButtonRow buttons={[{ label: Tx("Delete text"), danger: true, onClick: () => void run({ a: "text.delete" }) }]} />
    </div>
  );
}
