// The sections of the Settings window that set single values: General,
// New zines and Export. Each control stores its key at once.
import { signal } from "@preact/signals";
import type { ComponentChildren } from "preact";
import { useEffect, useState } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { type Settings } from "../api/settings";
import { LANGS, Tx } from "../i18n/tx";
import { build, buildText, qz, relaunch } from "../platform/qz";
import { tourAgain } from "../guide/first_time_guide";
import { Choice, Hint, Toggle } from "./controls";
import { paperUI } from "./paper_menu";
import { SliderRow, type SliderRange } from "./slider_row";
import { toast } from "./toast";

function full(): Settings {
  void revision.value;
  return view<Settings>("settings", { full: true });
}

function set(k: string, v: unknown): void {
  void run({ a: "settings.set", k, v });
}

function Row(props: { label: string; for?: string; children: ComponentChildren }) {
  return (
    <div class="setting-row">
      <label class="row-label" for={props.for}>
        {props.label}
      </label>
      <div class="setting-control">{props.children}</div>
    </div>
  );
}

// "Restart now" stays offered for the rest of the run once the language changed.
const restartOffered = signal(false);

function Version() {
  const [text, setText] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    void build().then((b) => live && setText(buildText(b) || "—"));
    return () => {
      live = false;
    };
  }, []);
  return <span class="version-text">{text ?? "…"}</span>;
}

export function GeneralSection() {
  const s = full();
  const lang = typeof s.lang === "string" ? s.lang : "auto";
  return (
    <div class="settings-section">
      <Row label={Tx("Language")} for="set-lang">
        <select
          id="set-lang"
          value={lang}
          onChange={(e) => {
            const v = e.currentTarget.value;
            set("lang", v);
            // The host's own panels follow from the next launch; "auto" is no language.
            qz("qz_os_lang", { lang: v === "auto" ? null : v }).catch((err: unknown) =>
              toast(err instanceof Error ? err.message : String(err)),
            );
            restartOffered.value = true;
            toast(Tx("The new language is used after Quirefold restarts."));
          }}
        >
          <option value="auto">{Tx("Same as my system")}</option>
          {Object.entries(LANGS).map(([code, name]) => (
            <option value={code} key={code}>
              {name}
            </option>
          ))}
        </select>
        {restartOffered.value && (
          <button
            type="button"
            class="restart-now"
            onClick={() => relaunch().catch((err: unknown) => toast(err instanceof Error ? err.message : String(err)))}
          >
            {Tx("Restart now")}
          </button>
        )}
      </Row>
      <Row label={Tx("Version")}>
        <Version />
      </Row>
      <h4>{Tx("Fold guide")}</h4>
      <Row label={Tx("Preview")}>
        <Choice
          label={Tx("Preview")}
          value={s.gph !== false}
          options={[
            [true, Tx("Your photos")],
            [false, Tx("Page numbers")],
          ]}
          onChange={(v) => set("gph", v)}
        />
      </Row>
      <h4>{Tx("First-time guide")}</h4>
      <Row label={Tx("Show the first-time guide again")}>
        <button type="button" class="tour-again" onClick={tourAgain}>
          {Tx("Show again")}
        </button>
      </Row>
      <Hint text={Tx("Little flags that show the way through a first zine.")} />
    </div>
  );
}

const MM_20: SliderRange = { min: 0, max: 20, step: 0.5, unit: "mm" };
export const MM_15: SliderRange = { min: 0, max: 15, step: 0.5, unit: "mm" };
export const MM_3: SliderRange = { min: 0, max: 3, step: 0.5, unit: "mm" };
export const SHARE: SliderRange = { min: 0.1, max: 1, step: 0.05, mult: 100, unit: "%" };

const num = (v: unknown, d: number) => (typeof v === "number" && Number.isFinite(v) ? v : d);

export function NewZinesSection() {
  const s = full();
  const o = s.o === "p" || s.o === "l" ? s.o : "auto";
  return (
    <div class="settings-section">
      <Row label={Tx("Paper size")} for="set-paper">
        {paperUI(String(s.p ?? ""), (p) => set("p", p), "set-paper")}
      </Row>
      <Row label={Tx("Orientation")}>
        <Choice
          label={Tx("Orientation")}
          value={o}
          options={[
            ["auto", Tx("Fold default")],
            ["p", Tx("Portrait")],
            ["l", Tx("Landscape")],
          ]}
          onChange={(v) => set("o", v)}
        />
      </Row>
      <SliderRow id="set-pd" label={Tx("Photo spacing")} value={num(s.pd, 0)} range={MM_20} onChange={(v) => set("pd", v)} />
      <SliderRow id="set-rc" label={Tx("Corner radius")} value={num(s.rc, 0)} range={MM_20} onChange={(v) => set("rc", v)} />
      <p class="note">
        {Tx(
          "Used when you start a new zine. New sheets get a spine in a random ink colour. Open sheets keep their own settings (change those in the side panel).",
        )}
      </p>
    </div>
  );
}

const DPIS = [100, 150, 200, 300, 400];

/** The note under Quality, which says what the chosen resolution is good for. */
export function qualityNote(dpi: number): string {
  const what =
    dpi < 200
      ? Tx("Smaller files, may look soft when printed.")
      : dpi > 200
        ? Tx("Sharper, but bigger files and slower export.")
        : Tx("A good balance for home printing (default).");
  return Tx("Dots per inch. {0} Pages are always exact paper size; print at 100% / Actual size.", what);
}

function lastName(path: string): string {
  const parts = path.split("/").filter(Boolean);
  return parts.length ? parts[parts.length - 1] : path;
}

const SIDES = [
  ["Top", 0],
  ["Right", 1],
  ["Bottom", 2],
  ["Left", 3],
] as const;

export function ExportSection() {
  const s = full();
  const dpi = num(s.dpi, 200);
  const exd = typeof s.exd === "string" && s.exd !== "" ? s.exd : null;
  const mg = Array.isArray(s.mg) && s.mg.length === 4 ? (s.mg as unknown[]).map((v) => num(v, 0)) : [0, 0, 0, 0];
  return (
    <div class="settings-section">
      <h4>{Tx("PDF")}</h4>
      <Row label={Tx("Quality")} for="set-dpi">
        <select id="set-dpi" value={String(dpi)} onChange={(e) => set("dpi", Number(e.currentTarget.value))}>
          {DPIS.map((d) => (
            <option value={String(d)} key={d}>
              {String(d)}
            </option>
          ))}
        </select>
      </Row>
      <p class="note">{qualityNote(dpi)}</p>
      <Row label={Tx("Save exports to")}>
        <span class="folder-name">{exd ? lastName(exd) : Tx("Downloads")}</span>
        {exd && (
          <button type="button" class="quiet" onClick={() => set("exd", null)}>
            {Tx("Use Downloads")}
          </button>
        )}
      </Row>
      <Toggle id="set-exa" label={Tx("Ask where to save each time")} on={s.exa === true} onChange={(v) => set("exa", v)} />
      <p class="note">
        {Tx("PDF exports are saved straight into this folder. Turn on “Ask” to pick a place for each export.")}
      </p>
      <h4>{Tx("Printer margins")}</h4>
      <Toggle id="set-mgon" label={Tx("Fit inside printable area")} on={s.mgOn === true} onChange={(v) => set("mgOn", v)} />
      {SIDES.map(([label, i]) => (
        <SliderRow
          key={label}
          id={`set-mg-${i}`}
          label={Tx(label)}
          value={mg[i]}
          range={MM_15}
          onChange={(v) => set("mg", mg.map((m, j) => (j === i ? v : m)))}
        />
      ))}
      <SliderRow id="set-bl" label={Tx("Bleed")} value={num(s.bl, 1.5)} range={MM_3} onChange={(v) => set("bl", v)} />
      <p class="note trim-line">{view<string>("trimLine")}</p>
      <h4>{Tx("Guides on the PDF")}</h4>
      <Toggle id="set-go" label={Tx("Sheet outline")} on={s.gO !== false} onChange={(v) => set("gO", v)} />
      <Toggle id="set-gc" label={Tx("Cut lines")} on={s.gC !== false} onChange={(v) => set("gC", v)} />
      <Toggle id="set-gf" label={Tx("Fold lines")} on={s.gF === true} onChange={(v) => set("gF", v)} />
      <SliderRow id="set-gk" label={Tx("Line darkness")} value={num(s.gk, 0.35)} range={SHARE} onChange={(v) => set("gk", v)} />
      <p class="note">
        {Tx(
          "Thin light grey lines: a solid outline around the sheet edge, solid cut lines, dotted fold lines. They print faintly so they disappear into the cut and fold.",
        )}
      </p>
      <h4>{Tx("Not sure of your margins?")}</h4>
      <p class="note">{Tx("The test page has millimetre rulers at every edge and two 100 mm lines to check the scale.")}</p>
    </div>
  );
}
