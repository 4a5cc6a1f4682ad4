// The Page and Spine sections of the side panel: the current sheet's spacing,
// paper, fold and corners, and the spine strip of a sheet that has one.
import { signal } from "@preact/signals";
import { run } from "../../api/actions";
import { view } from "../../api/engine";
import { revision } from "../../api/revision";
import { openCovers } from "../../covers/covers_window";
import { Tx } from "../../i18n/tx";
import { ButtonRow, ChoiceRow, ColourRow, Group, MenuRow, Switch } from "../controls";
import { openFoldDialog } from "../fold_dialog";
import { paperUI } from "../paper_menu";
import { SliderRow, type SliderRange } from "../slider_row";
import { openMarkup } from "../../markup/markup_window";

interface Range {
  min: number;
  max: number;
  step: number;
}

interface Spine {
  on: boolean;
  w: number;
  col: string;
  pat: string;
  pc: string;
  ps: number;
  t: string;
  font: string;
  wt: number;
  tc: string;
  fs: number;
  mode: string;
  pos: number;
  px: number;
  sh: boolean;
  sc: string;
  sa: number;
  sb: number;
  sd: number;
  sg: number;
}

type NumberKey = { [K in keyof Spine]: Spine[K] extends number ? K : never }[keyof Spine];

interface PageView {
  pad: number;
  rc: number;
  paper: string;
  hasSpine: boolean;
  ranges: { pad: Range; rc: Range };
  spine: Spine | null;
  spineRanges?: Record<string, Range>;
  fonts?: { family: string; label: string }[];
}

function pageView(): PageView | null {
  void revision.value;
  try {
    return view<PageView>("panel.page");
  } catch {
    return null; // no zine open
  }
}

const mm = (r: Range): SliderRange => ({ ...r, unit: "mm" });

// Arrow keys and the like on a slider or a menu move that control; the
// sheet's own key handler would otherwise nudge the selection with them.
// Shortcuts with Ctrl still travel, so Ctrl+Z undoes from a slider.
function ownKeys(e: KeyboardEvent): void {
  const el = e.target;
  if (e.ctrlKey || e.metaKey) return;
  if (el instanceof HTMLInputElement || el instanceof HTMLSelectElement || el instanceof HTMLTextAreaElement) {
    e.stopPropagation();
  }
}

export function PageSection() {
  const pv = pageView();
  if (!pv) return null;
  return (
    <section class="panel-section page-section" aria-label={Tx("Page")} onKeyDown={ownKeys} onKeyUp={ownKeys}>
      <h3>{Tx("Page")}</h3>
      <SliderRow
        label={Tx("Spacing")}
        id="page-pad"
        value={pv.pad}
        range={mm(pv.ranges.pad)}
        onChange={(value) => void run({ a: "sheet.pad", value })}
      />
      <div class="panel-row paper-row">
        <label class="row-label" for="panel-paper">
          {Tx("Paper")}
        </label>
        {paperUI(pv.paper, (p) => void run({ a: "zine.paper", p }), "panel-paper")}
      </div>
      <ButtonRow
        buttons={[
          { label: Tx("Change fold"), onClick: () => openFoldDialog() },
          { label: Tx("Markup"), onClick: () => void openMarkup() },
        ]}
      />
      <SliderRow
        label={Tx("Corners")}
        id="page-corners"
        value={pv.rc}
        range={mm(pv.ranges.rc)}
        onChange={(value) => void run({ a: "sheet.corners", value })}
      />
      <ButtonRow buttons={[{ label: Tx("Split one image across covers…"), onClick: openCovers }]} />
    </section>
  );
}

// Open or closed while the program runs; a new start opens it again.
const spineOpen = signal(true);

// Built at each render, so the menus follow the language in use.
const patterns = (): [string, string][] => [
  ["none", Tx("None")],
  ["stripes", Tx("Stripes")],
  ["diagonal", Tx("Diagonal")],
  ["dots", Tx("Dots")],
  ["checks", Tx("Checks")],
  ["grid", Tx("Grid")],
];
const weights = (): [number, string][] => [
  [100, Tx("Thin")],
  [300, Tx("Light")],
  [400, Tx("Regular")],
  [600, Tx("Semibold")],
  [700, Tx("Bold")],
];
const directions = (): [string, string][] => [
  ["cw", Tx("↓ Down")],
  ["ccw", Tx("↑ Up")],
  ["down", Tx("Stacked")],
];

function setSpine(field: keyof Spine, value: unknown): void {
  void run({ a: "spine.set", field, value });
}

export function SpineSection() {
  const pv = pageView();
  if (!pv?.hasSpine || !pv.spine) return null;
  const sp = pv.spine;
  const ranges = pv.spineRanges ?? {};
  const open = spineOpen.value;
  const slider = (key: NumberKey, label: string, unit: string, mult?: number) => {
    const r = ranges[key];
    if (!r) return null;
    return (
      <SliderRow
        label={label}
        id={`spine-${key}`}
        value={sp[key]}
        range={{ ...r, unit, mult }}
        onChange={(v) => setSpine(key, v)}
      />
    );
  };
  const fonts: [string, string][] = (pv.fonts ?? []).map((f) => [f.family, f.label]);
  return (
    <section
      class={open ? "panel-section spine-section" : "panel-section spine-section closed"}
      aria-label={Tx("Spine")}
      onKeyDown={ownKeys}
      onKeyUp={ownKeys}
    >
      <h3>
        <button
          type="button"
          class="section-toggle"
          aria-expanded={open}
          onClick={() => (spineOpen.value = !spineOpen.value)}
        >
          {Tx("Spine")}
        </button>
        <Switch label={Tx("Show spine layer")} on={sp.on} class="" onChange={(on) => setSpine("on", on)} />
      </h3>
      {open && (
        <>
          <Group title={Tx("Strip")}>
            {slider("w", Tx("Width"), "mm")}
            <ColourRow label={Tx("Colour")} id="spine-col" value={sp.col} onChange={(v) => setSpine("col", v)} />
          </Group>
          <Group title={Tx("Pattern")}>
            <MenuRow
              label={Tx("Style")}
              id="spine-pat"
              value={sp.pat}
              options={patterns()}
              onChange={(v) => setSpine("pat", v)}
            />
            {sp.pat !== "none" && (
              <>
                <ColourRow label={Tx("Colour")} id="spine-pc" value={sp.pc} onChange={(v) => setSpine("pc", v)} />
                {slider("ps", Tx("Size"), "mm")}
              </>
            )}
          </Group>
          <Group title={Tx("Text")}>
            <div class="panel-row spine-text-row">
              <textarea
                rows={2}
                class="spine-text"
                aria-label={Tx("Spine text")}
                placeholder={Tx("Spine text")}
                value={sp.t}
                onInput={(e) => setSpine("t", e.currentTarget.value)}
              />
            </div>
            <MenuRow
              label={Tx("Font")}
              id="spine-font"
              value={sp.font}
              options={fonts}
              onChange={(v) => setSpine("font", v)}
            />
            <MenuRow
              label={Tx("Weight")}
              id="spine-wt"
              value={sp.wt}
              options={weights()}
              onChange={(v) => setSpine("wt", v)}
            />
            <ColourRow label={Tx("Colour")} id="spine-tc" value={sp.tc} onChange={(v) => setSpine("tc", v)} />
            {slider("fs", Tx("Size"), "mm")}
            <ChoiceRow
              label={Tx("Direction")}
              value={sp.mode}
              options={directions()}
              onChange={(v) => setSpine("mode", v)}
            />
            {slider("px", Tx("Nudge ↔"), "mm")}
            {slider("pos", Tx("Nudge ↕"), "%")}
          </Group>
          <Group
            title={Tx("Text shadow")}
            head={
              <Switch label={Tx("Text shadow")} on={sp.sh} class="" onChange={(on) => setSpine("sh", on)} />
            }
          >
            <ColourRow label={Tx("Colour")} id="spine-sc" value={sp.sc} onChange={(v) => setSpine("sc", v)} />
            {slider("sa", Tx("Opacity"), "%", 100)}
            {slider("sb", Tx("Blur"), "mm")}
            {slider("sd", Tx("Distance"), "mm")}
            {slider("sg", Tx("Light angle"), "°")}
          </Group>
        </>
      )}
    </section>
  );
}
