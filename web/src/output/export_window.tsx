// The Export window: a proof of every side as it will print, the export
// settings beside them, and the ways out: Export PDF, Print, Share PDF,
// Save .zine, Share .zine and the printer test page. The engine says what
// each proof is and what the lines read; the page draws, encodes and hands
// the bytes on.
import { signal } from "@preact/signals";
import { useEffect, useRef } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { settings, type Settings } from "../api/settings";
import { busy, waitForBusySign, type BusyJob } from "../editor/busy";
import { Toggle } from "../editor/controls";
import { paintRequest } from "../editor/photo_images";
import { alertMessage } from "../editor/question";
import { reasonOf } from "../editor/reason";
import { markSheet } from "../editor/redraw";
import { MM_15, MM_3, SHARE } from "../editor/settings_sections";
import { SliderRow, type SliderRange } from "../editor/slider_row";
import { toast } from "../editor/toast";
import { editorView, tabsView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { zineCopy } from "../library/export_copy";
import { exportDir, reveal, saveBlob } from "../platform/exports";
import { showDirectoryPicker } from "../platform/panels";
import { print, rectOf, share } from "../platform/print_share";
import { buildPdf, type ExportPlan } from "./build_pdf";
import { ProofQueue } from "./proof_queue";

interface Proof {
  sheet: number;
  side: number;
  w: number;
  h: number;
  dpi: number;
  caption: string;
  turned: boolean;
}

interface Preflight {
  photos: { sheet: number; side: number; page: string; dpi: number }[];
  texts: { sheet: number; side: number; text: number; page: string }[];
  line: string;
}

interface WindowView {
  preflight: Preflight;
  proofs: Proof[];
  twoSided: boolean;
  info: string;
  fits: boolean;
  printLabel: string;
}

interface Opened {
  print: boolean;
  /** Shares the PDF as soon as the window is there, from its Share button. */
  share: boolean;
}

const opened = signal<Opened | null>(null);
const scope = signal<"all" | "one">("all");
const chosenSheet = signal(0);
// While an action runs the window takes no input and draws no proofs.
const working = signal(false);
// Narrow windows show either the proofs or the settings.
const settingsShown = signal(false);
const folderPath = signal("");

const proofs = new ProofQueue();

const DPIS = [100, 150, 200, 300];
const SHIFT: SliderRange = { min: -5, max: 5, step: 0.5, unit: "mm" };
const FILL_IN: Settings = { gO: true, gC: true, gF: false, gk: 0.35, mg: [0, 0, 0, 0], bl: 1.5 };

function set(k: string, v: unknown): void {
  void run({ a: "settings.set", k, v });
}

const num = (v: unknown, d: number) => (typeof v === "number" && Number.isFinite(v) ? v : d);

function margins(s: Settings): number[] {
  return Array.isArray(s.mg) && s.mg.length === 4 ? (s.mg as unknown[]).map((v) => num(v, 0)) : [0, 0, 0, 0];
}

/**
 * Opens the Export window; `sheet` preselects "This sheet", `printMode` comes
 * from the Print menu item, `shareNow` from the Share menu item.
 */
export function expUI(sheet?: number, printMode = false, shareNow = false): void {
  const ed = editorView();
  if (ed.zine === null || ed.sheets.length === 0) return;
  for (const [k, v] of Object.entries(FILL_IN)) if (!(k in settings.value)) set(k, v);
  scope.value = sheet === undefined ? "all" : "one";
  chosenSheet.value = sheet ?? ed.sheet;
  settingsShown.value = false;
  opened.value = { print: printMode, share: shareNow };
  void exportDir().then(
    (p) => (folderPath.value = p),
    () => (folderPath.value = ""),
  );
}

function closeWindow(): void {
  opened.value = null;
  proofs.stop();
}

function exportedSheets(): number[] {
  const count = editorView().sheets.length;
  if (scope.value === "one") return [Math.min(chosenSheet.value, count - 1)];
  return Array.from({ length: count }, (_, i) => i);
}

function stemName(): string {
  const ed = editorView();
  return scope.value === "all" ? ed.name : (ed.sheets[exportedSheets()[0]]?.name ?? ed.name);
}

// Runs one of the window's actions with the input held and the proofs paused.
async function holding(work: () => Promise<void>): Promise<void> {
  if (working.value) return;
  working.value = true;
  proofs.pause();
  try {
    await work();
  } finally {
    working.value = false;
    proofs.resume();
  }
}

type Destination = "save" | "print" | "share";

const OPENING: Record<Destination, string> = {
  save: "Exporting PDF…",
  print: "Preparing to print…",
  share: "Preparing to share…",
};
const FAILED: Record<Destination, string> = {
  save: "Could not save the PDF: ",
  print: "Could not print: ",
  share: "Could not share: ",
};

function savedToast(saved: { m: string; path: string }): void {
  toast(saved.m, { label: Tx("Show in Files"), run: () => void reveal(saved.path).catch(() => {}) });
}

async function pdfAction(destination: Destination, button: Element | null): Promise<void> {
  const sheets = exportedSheets();
  const job = busy(Tx(OPENING[destination]), true);
  let plan: ExportPlan;
  let bytes: Uint8Array;
  try {
    await waitForBusySign();
    plan = view<ExportPlan>("exportPlan", { sheets, destination, name: stemName() });
    bytes = await buildPdf(plan, (t) => job.say(t));
  } catch (e) {
    job.end();
    await alertMessage(Tx(FAILED[destination]) + reasonOf(e));
    return;
  }
  job.end();
  try {
    if (destination === "save") {
      const saved = await saveBlob(new Blob([bytes as BlobPart], { type: "application/pdf" }), plan.file);
      if (!saved) return;
      savedToast(saved);
    } else if (destination === "print") {
      const first = plan.pages[0];
      await print(bytes, { name: plan.stem, w: first.pw, h: first.ph, duplex: plan.duplex, rect: rectOf(button) });
    } else {
      await share(bytes, { name: plan.file, rect: rectOf(button), duplex: plan.duplex, type: "application/pdf" });
    }
  } catch (e) {
    await alertMessage(Tx(FAILED[destination]) + reasonOf(e));
    return;
  } finally {
    for (const s of sheets) markSheet(s);
  }
  // Sharing leaves the window open: its menu is anchored to the button.
  if (destination !== "share") closeWindow();
}

async function zineAction(shared: boolean, button: Element | null): Promise<void> {
  const t = tabsView();
  const key = t.zine === null ? undefined : t.zines[t.zine]?.key;
  if (!key) return;
  const job: BusyJob = busy(Tx("Exporting…"), true);
  try {
    const copy = await zineCopy(key, (text) => job.say(text));
    job.end();
    if (!copy) return;
    if (shared) {
      const bytes = new Uint8Array(await copy.blob.arrayBuffer());
      await share(bytes, { name: copy.fileName, rect: rectOf(button), duplex: false, type: copy.blob.type });
    } else {
      const saved = await saveBlob(copy.blob, copy.fileName);
      if (saved) savedToast(saved);
    }
  } catch (e) {
    await alertMessage(Tx(shared ? "Could not share: " : "Could not export: ") + reasonOf(e));
  } finally {
    job.end();
  }
}

interface TestPageView {
  w: number;
  h: number;
  name: string;
  plan: ExportPlan;
}

// A test page's PDF: the engine's plan and its pages, both named `name`;
// null once the failure is said.
async function testPdf(name: "testPage" | "duplexPage", opening: string, failed: string) {
  const job = busy(Tx(opening), true);
  try {
    await waitForBusySign();
    const plan = view<TestPageView>(name).plan;
    const bytes = await buildPdf(plan, (text) => job.say(text), (ctx, side) => paintRequest(ctx, { what: name, side }));
    return { plan, bytes };
  } catch (e) {
    job.end();
    await alertMessage(Tx(failed) + reasonOf(e));
    return null;
  } finally {
    job.end();
  }
}

async function duplexPageAction(button: Element | null): Promise<void> {
  const made = await testPdf("duplexPage", "Preparing to print…", "Could not print: ");
  if (!made) return;
  try {
    const first = made.plan.pages[0];
    await print(made.bytes, { name: made.plan.stem, w: first.pw, h: first.ph, duplex: true, rect: rectOf(button) });
  } catch (e) {
    await alertMessage(Tx("Could not print: ") + reasonOf(e));
  }
}

async function testPageAction(): Promise<void> {
  const made = await testPdf("testPage", "Exporting PDF…", "Could not save the PDF: ");
  if (!made) return;
  try {
    const saved = await saveBlob(new Blob([made.bytes as BlobPart], { type: "application/pdf" }), made.plan.file);
    if (saved) savedToast(saved);
  } catch (e) {
    await alertMessage(Tx("Could not save the PDF: ") + reasonOf(e));
  }
}

function lastName(path: string): string {
  const parts = path.split("/").filter(Boolean);
  return parts.length ? parts[parts.length - 1] : path;
}

function SaveTo(props: { s: Settings }) {
  const exd = typeof props.s.exd === "string" && props.s.exd !== "" ? props.s.exd : null;
  const choose = async () => {
    try {
      const dir = await showDirectoryPicker({ startIn: { kind: "directory", path: folderPath.value } });
      set("exd", dir.path);
      folderPath.value = dir.path;
    } catch (e) {
      if ((e as Error)?.name !== "AbortError") await alertMessage(reasonOf(e));
    }
  };
  return (
    <fieldset class="export-group">
      <legend>{Tx("Save to")}</legend>
      <div class="setting-row">
        <span class="row-label">{Tx("Folder")}</span>
        <span class="folder-name" title={exd ?? folderPath.value}>
          {exd ? lastName(exd) : Tx("Downloads")}
        </span>
        <button type="button" class="quiet choose-folder" onClick={() => void choose()}>
          {Tx("Choose…")}
        </button>
        {exd && (
          <button
            type="button"
            class="quiet"
            onClick={() => {
              set("exd", null);
              void exportDir().then((p) => (folderPath.value = p));
            }}
          >
            {Tx("Use Downloads")}
          </button>
        )}
      </div>
      <Toggle id="exp-exa" label={Tx("Ask where to save each time")} on={props.s.exa === true} onChange={(v) => set("exa", v)} />
    </fieldset>
  );
}

function Pages() {
  const ed = editorView();
  return (
    <fieldset class="export-group">
      <legend>{Tx("Pages")}</legend>
      <div class="setting-row">
        <label class="row-label" for="exp-scope">
          {Tx("Export")}
        </label>
        <select
          id="exp-scope"
          value={scope.value}
          onChange={(e) => (scope.value = e.currentTarget.value === "one" ? "one" : "all")}
        >
          <option value="all">{Tx("All sheets ({0})", ed.sheets.length)}</option>
          <option value="one">{Tx("This sheet")}</option>
        </select>
      </div>
      {scope.value === "one" && (
        <div class="setting-row">
          <label class="row-label" for="exp-sheet">
            {Tx("Sheet")}
          </label>
          <select id="exp-sheet" value={String(chosenSheet.value)} onChange={(e) => (chosenSheet.value = Number(e.currentTarget.value))}>
            {ed.sheets.map((s, i) => (
              <option key={i} value={String(i)}>
                {s.name}
              </option>
            ))}
          </select>
        </div>
      )}
    </fieldset>
  );
}

function SettingsPanel(props: { w: WindowView; printMode: boolean }) {
  const s = view<Settings>("settings", { full: true });
  const mg = margins(s);
  return (
    <aside class="export-settings">
      {!props.printMode && <SaveTo s={s} />}
      <Pages />
      <fieldset class="export-group">
        <legend>{Tx("Quality (dpi)")}</legend>
        <select id="exp-dpi" aria-label={Tx("Quality (dpi)")} value={String(num(s.dpi, 200))} onChange={(e) => set("dpi", Number(e.currentTarget.value))}>
          {DPIS.map((d) => (
            <option value={String(d)} key={d}>
              {String(d)}
            </option>
          ))}
        </select>
      </fieldset>
      <fieldset class="export-group">
        <legend>{Tx("Printer margins")}</legend>
        <Toggle id="exp-mgon" label={Tx("Fit to printer")} on={s.mgOn === true} onChange={(v) => set("mgOn", v)} />
        {(["Top", "Right", "Bottom", "Left"] as const).map((label, i) => (
          <SliderRow
            key={label}
            id={`exp-mg-${i}`}
            label={Tx(label)}
            value={mg[i]}
            range={MM_15}
            onChange={(v) => set("mg", mg.map((m, j) => (j === i ? v : m)))}
          />
        ))}
        <SliderRow id="exp-bl" label={Tx("Bleed")} value={num(s.bl, 1.5)} range={MM_3} onChange={(v) => set("bl", v)} />
        <div class="button-row">
          <button type="button" class="quiet" onClick={() => set("mg", mg.map(() => Math.max(...mg)))}>
            {Tx("Even border (use largest)")}
          </button>
          <button type="button" class="quiet test-page" onClick={() => void holding(testPageAction)}>
            {Tx("Print test page…")}
          </button>
        </div>
        <p class="note export-info">{props.w.info}</p>
        <h4>{Tx("Back side shift")}</h4>
        <SliderRow id="exp-dbx" label={Tx("Across")} value={num(s.dbx, 0)} range={SHIFT} onChange={(v) => set("dbx", v)} />
        <SliderRow id="exp-dby" label={Tx("Down")} value={num(s.dby, 0)} range={SHIFT} onChange={(v) => set("dby", v)} />
        <div class="button-row">
          <button type="button" class="quiet duplex-page" onClick={(e) => void holding(() => duplexPageAction(e.currentTarget))}>
            {Tx("Print duplex test page…")}
          </button>
        </div>
        <p class="note">{Tx("Moves every back side to meet its front when your printer prints two-sided off centre.")}</p>
      </fieldset>
      <fieldset class="export-group">
        <legend>{Tx("Guides on the PDF")}</legend>
        <Toggle id="exp-go" label={Tx("Sheet outline")} on={s.gO !== false && s.gO !== 0} onChange={(v) => set("gO", v)} />
        <Toggle id="exp-gc" label={Tx("Cut lines")} on={s.gC !== false && s.gC !== 0} onChange={(v) => set("gC", v)} />
        <Toggle id="exp-gf" label={Tx("Fold lines")} on={s.gF === true} onChange={(v) => set("gF", v)} />
        <SliderRow id="exp-gk" label={Tx("Line darkness")} value={num(s.gk, 0.35)} range={SHARE} onChange={(v) => set("gk", v)} />
        <p class="note">{Tx("Outline and cut lines are solid, fold lines dotted. Print at 100% / Actual size.")}</p>
      </fieldset>
    </aside>
  );
}

function ProofCard(props: { p: Proof; stamp: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const { p, stamp } = props;
  useEffect(() => {
    const c = canvas.current;
    if (!c) return;
    return proofs.watch(c, () => drawProof(c, p));
  }, [p.sheet, p.side, stamp]);
  return (
    <figure class="proof" data-sheet={p.sheet} data-side={p.side}>
      <div class="proof-paper" style={{ aspectRatio: `${p.w} / ${p.h}` }}>
        <canvas ref={canvas} />
      </div>
      <figcaption>
        {p.caption}
        {p.turned && <span class="proof-turned">{Tx("Pages turned upside down print that way so they read right once folded.")}</span>}
      </figcaption>
    </figure>
  );
}

// The unreachable edges hatched over a proof: a tile of faint red-orange
// crossed by one stronger diagonal, repeated over each margin's band.
function hatch(ctx: CanvasRenderingContext2D, w: number, h: number, pw: number, mg: number[]): void {
  if (!mg.some((m) => m > 0)) return;
  const tile = document.createElement("canvas");
  tile.width = tile.height = 8;
  const t = tile.getContext("2d");
  if (!t) return;
  t.fillStyle = "rgba(229, 71, 47, 0.16)";
  t.fillRect(0, 0, 8, 8);
  t.strokeStyle = "rgba(229, 71, 47, 0.55)";
  t.lineWidth = 1.5;
  t.beginPath();
  t.moveTo(0, 8);
  t.lineTo(8, 0);
  t.stroke();
  const pattern = ctx.createPattern(tile, "repeat");
  if (!pattern) return;
  const k = w / pw;
  const [top, right, bottom, left] = mg.map((m) => m * k);
  ctx.fillStyle = pattern;
  ctx.fillRect(0, 0, w, top);
  ctx.fillRect(0, h - bottom, w, bottom);
  ctx.fillRect(0, top, left, h - top - bottom);
  ctx.fillRect(w - right, top, right, h - top - bottom);
}

function drawProof(c: HTMLCanvasElement, p: Proof): void {
  c.width = p.w;
  c.height = p.h;
  const ctx = c.getContext("2d");
  if (!ctx) return;
  ctx.fillStyle = "#fff";
  ctx.fillRect(0, 0, p.w, p.h);
  paintRequest(ctx, { what: "exportSide", sheet: p.sheet, side: p.side, dpi: p.dpi, previews: 1 });
  const sheet = editorView().sheets[p.sheet];
  if (sheet) hatch(ctx, p.w, p.h, sheet.pw, margins(settings.value));
}

function TopBar(props: { w: WindowView; printMode: boolean }) {
  const ed = editorView();
  return (
    <header class="export-top">
      <button type="button" class="back" onClick={closeWindow}>
        {Tx("Back to editor")}
      </button>
      <h2 class="export-name">{ed.name}</h2>
      <button type="button" class="quiet narrow-only" onClick={() => (settingsShown.value = !settingsShown.value)}>
        {settingsShown.value ? Tx("Preview") : Tx("Print settings")}
      </button>
      <span class="spacer" />
      <button type="button" class="share-pdf" onClick={(e) => void holding(() => pdfAction("share", e.currentTarget))}>
        {Tx("Share PDF…")}
      </button>
      <button
        type="button"
        class="print-pdf"
        title={props.w.printLabel}
        onClick={(e) => void holding(() => pdfAction("print", e.currentTarget))}
      >
        {props.w.printLabel}
      </button>
      {!props.printMode && (
        <button type="button" class="primary export-pdf" onClick={() => void holding(() => pdfAction("save", null))}>
          {Tx("Export PDF")}
        </button>
      )}
    </header>
  );
}

function Proofs(props: { w: WindowView; printMode: boolean; stamp: string }) {
  return (
    <section class="export-proofs">
      {!props.printMode && (
        <div class="export-extras">
          <button type="button" class="quiet save-zine" onClick={() => void holding(() => zineAction(false, null))}>
            {Tx("Save .zine")}
          </button>
          <button type="button" class="quiet share-zine" onClick={(e) => void holding(() => zineAction(true, e.currentTarget))}>
            {Tx("Share .zine")}
          </button>
          <span class="note">{Tx("Use a .zine to keep editing on another device.")}</span>
        </div>
      )}
      <p class="note">{Tx("Shaded: the edges your printer can't reach (from your printer margins)")}</p>
      {props.w.fits && (
        <p class="note">
          {Tx(
            "Why the white border: Fit to printer is on (Printer margins, below), so the sheet shrinks to fit inside the edges your printer can reach. It shows only in the PDF, not in the editor.",
          )}
        </p>
      )}
      <p class={props.w.preflight.photos.length || props.w.preflight.texts.length ? "preflight warn" : "preflight"}>
        {props.w.preflight.line}
      </p>
      {props.w.twoSided && <p class="both-sides">{Tx("Print on both sides.")}</p>}
      <div class="proof-list">
        {props.w.proofs.map((p) => (
          <ProofCard key={`${p.sheet}:${p.side}`} p={p} stamp={props.stamp} />
        ))}
      </div>
    </section>
  );
}

export function ExportWindow() {
  const o = opened.value;
  void revision.value;
  useEffect(() => {
    if (!o) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && !working.value) {
        e.preventDefault();
        closeWindow();
      }
    };
    window.addEventListener("keydown", onKey);
    if (o.share) {
      o.share = false;
      const button = document.querySelector(".share-pdf");
      void holding(() => pdfAction("share", button));
    }
    return () => window.removeEventListener("keydown", onKey);
  }, [o]);
  if (!o) return null;
  const ed = editorView();
  if (ed.zine === null || ed.sheets.length === 0) {
    // The zine went away underneath (closed from elsewhere).
    closeWindow();
    return null;
  }
  const w = view<WindowView>("exportWindow", { sheets: exportedSheets() });
  // Any change of the settings or of the zine draws the proofs in view again.
  const stamp = JSON.stringify(settings.value) + ":" + String(revision.value);
  return (
    <div
      class={settingsShown.value ? "export-window settings-shown" : "export-window"}
      role="dialog"
      aria-modal="true"
      aria-label={Tx("Export")}
      inert={working.value}
    >
      <TopBar w={w} printMode={o.print} />
      <div class="export-body">
        <Proofs w={w} printMode={o.print} stamp={stamp} />
        <SettingsPanel w={w} printMode={o.print} />
      </div>
    </div>
  );
}
