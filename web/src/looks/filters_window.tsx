// The Filters window for one photo, one sheet or the zine: a preview of the
// working stack, the cards of the presets and own filters, the stack with
// its strengths, the photos it applies to, and the editor of one entry's
// parameters. The window works on its own copy of the stack (with its own
// undo) and hands it to the engine only on Apply.
import { signal } from "@preact/signals";
import { useEffect, useRef } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { settings } from "../api/settings";
import { ButtonRow, Choice, ColourRow, Group, Hint, Switch } from "../editor/controls";
import { checkpoint } from "../editor/gestures/sheet_input";
import { closeModal, showModal } from "../editor/modal";
import { markAll } from "../editor/redraw";
import { SliderRow } from "../editor/slider_row";
import { toast } from "../editor/toast";
import * as clock from "../platform/clock";
import { Tx } from "../i18n/tx";
import { versionBeforeBigChange } from "../store/versions";
import { emptyQueue, dropAllCopies, startLivePreview } from "./filtered_copies";
import { filterCards, lookParams, type LookCard, type LookParam } from "./look_catalogue";
import { setWindowStack } from "./look_drawing";
import { CardThumb, FiltersPreview, REST_MS as SHEETS_REST_MS } from "./window_pictures";
import * as ws from "./working_stack";

export type FilterScope = "photo" | "sheet" | "zine";

interface WindowView {
  scope: FilterScope;
  sheet: number;
  title: string;
  apply: string;
  stack: ws.Stack;
  photos: { id: string; name: string; placed: boolean }[];
}

const target = signal<WindowView | null>(null);
// The entry whose parameters are being edited, or none (the cards and the stack).
const editing = signal<number | null>(null);
const shownPhoto = signal<string>("");
const wholeSheet = signal(false);
let lastClicked = -1;

const UNDO_AFTER_MS = 250;
let undoTimer: number | null = null;

function noteSoon(): void {
  clock.cancel(undoTimer);
  undoTimer = clock.after(UNDO_AFTER_MS, () => {
    undoTimer = null;
    ws.noteChange();
  });
}

function combining(): boolean {
  return settings.value.fxm === true;
}

async function setCombine(on: boolean): Promise<void> {
  await run({ a: "settings.set", k: "fxm", v: on });
  if (!on) ws.keepFirst();
}

function onKey(e: KeyboardEvent): void {
  if (!(e.ctrlKey || e.metaKey)) return;
  const key = e.key.toLowerCase();
  const redo = (key === "z" && e.shiftKey) || key === "y";
  if (key !== "z" && !redo) return;
  // Inside a text field the field's own undo comes first.
  if (e.target instanceof HTMLInputElement && e.target.type === "text") return;
  e.preventDefault();
  e.stopPropagation();
  clock.cancel(undoTimer);
  if (redo) {
    if (ws.redoWork()) toast(Tx("Redone: filter change"));
  } else {
    toast(ws.undoWork() ? Tx("Undone: filter change") : Tx("Nothing to undo in this window"));
  }
}

function close(): void {
  target.value = null;
  editing.value = null;
  setWindowStack(null);
  emptyQueue();
  markAll();
}

async function apply(t: WindowView): Promise<void> {
  const s = ws.working.value;
  const fx = s.st.length ? { ...s, on: true } : null;
  const done = await run({ a: "look.set", scope: t.scope, fx });
  if (!done) return;
  checkpoint();
  emptyQueue();
  dropAllCopies();
  closeModal();
  startLivePreview();
}

function Card(props: { card: LookCard; place: number; photo: string }) {
  const { card, place, photo } = props;
  const fav = card.favourite;
  return (
    <li class={place >= 0 ? "look-card chosen" : "look-card"}>
      <button
        type="button"
        class="look-pick"
        aria-pressed={place >= 0}
        title={card.d || card.n}
        onClick={() => ws.pick(card, combining())}
      >
        <CardThumb photo={photo} card={card} />
        <span class="look-name">{card.n}</span>
        {place >= 0 && combining() && <span class="look-place">{place + 1}</span>}
      </button>
      <span class="look-tools">
        <button type="button" onClick={() => (editing.value = ws.ensure(card, combining()))}>
          {Tx("Edit")}
        </button>
        <button
          type="button"
          class={fav ? "star on" : "star"}
          aria-pressed={fav}
          aria-label={fav ? Tx("Remove from favourites") : Tx("Add to favourites")}
          title={fav ? Tx("Remove from favourites") : Tx("Add to favourites")}
          onClick={() => void run({ a: "looks.favourite", id: card.id, on: !fav })}
        >
          {fav ? "★" : "☆"}
        </button>
        {card.own && (
          <button
            type="button"
            class="danger"
            aria-label={Tx("Delete")}
            title={Tx("Delete")}
            onClick={() => void run({ a: "looks.delete", id: card.id })}
          >
            ×
          </button>
        )}
      </span>
    </li>
  );
}

function newFilter(): void {
  const fresh = view<{ id: string; n: string; p: Record<string, unknown> }>("filters.newFilter", {
    now: Date.now(),
    rnd: crypto.randomUUID().replace(/[^0-9a-z]/g, ""),
  });
  if (!combining()) ws.removeAll();
  ws.pick(fresh, true);
  editing.value = ws.working.value.st.length - 1;
}

function Cards(props: { photo: string }) {
  const groups = filterCards();
  const places = new Map(ws.working.value.st.map((e, i) => [e.id, i]));
  return (
    <div class="look-cards">
      {groups.map((g) => (
        <Group key={g.title} title={g.title}>
          <ul class="look-grid">
            {g.cards.map((c) => (
              <Card key={c.id} card={c} place={places.get(c.id) ?? -1} photo={props.photo} />
            ))}
            {g.own && (
              <li class="look-card new">
                <button type="button" class="look-pick" onClick={newFilter}>
                  <span class="look-thumb plus">+</span>
                  <span class="look-name">{Tx("New filter")}</span>
                </button>
              </li>
            )}
          </ul>
        </Group>
      ))}
    </div>
  );
}

function StackRows() {
  const st = ws.working.value.st;
  const dragFrom = useRef(-1);
  if (st.length === 0) return <Hint text={Tx("No filter selected: photos print as they are.")} />;
  return (
    <div class="stack-rows">
      {st.length > 1 && <Hint text={Tx("Filters stack in this order, top first. Drag ≡ to reorder.")} />}
      <ol>
        {st.map((e, i) => (
          <li
            key={`${e.id}:${i}`}
            class="stack-row"
            onDragOver={(ev) => ev.preventDefault()}
            onDrop={(ev) => {
              ev.preventDefault();
              ws.moveEntry(dragFrom.current, i);
              dragFrom.current = -1;
            }}
          >
            <span
              class="handle"
              draggable
              aria-label={Tx("Drag ≡ to reorder.")}
              onDragStart={(ev) => {
                dragFrom.current = i;
                ev.dataTransfer?.setData("text/plain", String(i));
              }}
            >
              ≡
            </span>
            <span class="stack-number">{i + 1}</span>
            <span class="stack-name">{e.n}</span>
            <button type="button" onClick={() => (editing.value = i)}>
              {Tx("Adjust")}
            </button>
            <button type="button" class="danger" aria-label={Tx("Remove")} onClick={() => ws.removeEntry(i)}>
              ×
            </button>
            <SliderRow
              id={`fx-strength-${i}`}
              label={Tx("Strength")}
              value={e.a}
              range={{ min: 0, max: 1, step: 0.01, mult: 100, unit: "%" }}
              onChange={(a) => ws.setEntry(i, { a })}
            />
          </li>
        ))}
      </ol>
      <ButtonRow buttons={[{ label: Tx("Remove all"), onClick: ws.removeAll }]} />
    </div>
  );
}

function PhotosChoice(props: { t: WindowView }) {
  const { t } = props;
  const s = ws.working.value;
  const out = new Set(s.ex);
  const ids = t.photos.map((p) => p.id);
  return (
    <Group title={Tx("Apply to")}>
      <Choice
        label={Tx("Apply to")}
        value={s.m}
        options={[
          ["all", Tx("All photos")],
          ["some", Tx("Choose photos")],
        ]}
        onChange={(m) => ws.setMode(m)}
      />
      {s.m === "some" && (
        <>
          <ul class="photo-choice">
            {t.photos.map((p, i) => (
              <li key={p.id}>
                <button
                  type="button"
                  aria-pressed={!out.has(p.id)}
                  onClick={(e) => {
                    const on = out.has(p.id);
                    const range =
                      e.shiftKey && lastClicked >= 0
                        ? ids.slice(Math.min(lastClicked, i), Math.max(lastClicked, i) + 1)
                        : [p.id];
                    ws.setLeftOut(range, !on);
                    lastClicked = i;
                  }}
                >
                  {p.name}
                  {!p.placed && Tx(" (not placed yet)")}
                </button>
              </li>
            ))}
          </ul>
          <ButtonRow
            buttons={[
              { label: Tx("All"), onClick: () => ws.setLeftOut(ids, false) },
              { label: Tx("None"), onClick: () => ws.setLeftOut(ids, true) },
            ]}
          />
          <Hint text={Tx("{0} of {1} photos chosen", String(ids.filter((id) => !out.has(id)).length), String(ids.length))} />
        </>
      )}
    </Group>
  );
}

function ParamRow(props: { param: LookParam; i: number; p: Record<string, unknown> }) {
  const { param, i, p } = props;
  const value = p[param.k] ?? param.neutral;
  if (param.kind === "switch")
    return (
      <div class="toggle-row">
        <span class="row-label">{Tx(param.label)}</span>
        <Switch label={Tx(param.label)} on={Boolean(value)} onChange={(on) => ws.setParam(i, param.k, on ? 1 : 0)} />
      </div>
    );
  if (param.kind === "colour")
    return (
      <ColourRow id={`fx-${param.k}`} label={Tx(param.label)} value={String(value)} onChange={(c) => ws.setParam(i, param.k, c)} />
    );
  return (
    <SliderRow
      id={`fx-${param.k}`}
      label={Tx(param.label)}
      value={Number(value)}
      range={{ min: param.min, max: param.max, step: param.step, mult: param.mult, unit: param.unit }}
      onChange={(v) => ws.setParam(i, param.k, v)}
    />
  );
}

function Editor(props: { i: number }) {
  const e = ws.working.value.st[props.i];
  if (!e) return null;
  const info = lookParams(e);
  const own = info.own;
  return (
    <div class="look-editor">
      <div class="editor-head">
        <button type="button" onClick={() => (editing.value = null)}>
          {Tx("‹ Back")}
        </button>
        <h3>{Tx("Adjust filter")}</h3>
      </div>
      <label class="panel-row">
        <span class="row-label">{Tx("Name")}</span>
        <input type="text" value={e.n} placeholder={Tx("Untitled filter")} onInput={(ev) => ws.setEntry(props.i, { n: ev.currentTarget.value })} />
      </label>
      {info.hidden && <Hint text={Tx("This preset also has a hidden colour mix (how it renders reds, greens and blues); it is kept as it is.")} />}
      {info.groups.map((g) => (
        <Group key={g.title} title={Tx(g.title)}>
          {g.params.map((param) => (
            <ParamRow key={param.k} param={param} i={props.i} p={info.p} />
          ))}
        </Group>
      ))}
      <ButtonRow
        buttons={[
          { label: Tx("Done"), onClick: () => (editing.value = null) },
          ...(own
            ? [
                {
                  label: Tx("Update “") + e.n + Tx("”"),
                  onClick: () => void run({ a: "looks.update", id: e.id, n: e.n, p: e.p }),
                },
              ]
            : []),
          {
            label: Tx("Save as new filter"),
            onClick: async () => {
              const saved = await run<{ id: string; n: string }>({ a: "looks.save", n: e.n, from: info.from, p: e.p });
              if (saved) ws.setEntry(props.i, { id: saved.id, n: saved.n });
            },
          },
          ...(info.stored ? [{ label: Tx("Reset"), onClick: () => ws.setEntry(props.i, { p: { ...info.stored } }) }] : []),
        ]}
      />
      <Hint
        text={
          own
            ? Tx("Changes here apply to this zine. Update keeps them for other zines too; Save as new filter keeps both versions.")
            : Tx("Changes here apply to this zine. Save as new filter adds this look to My filters (with the name above) so you can reuse it.")
        }
      />
    </div>
  );
}

function WindowBody() {
  const t = target.value;
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const events = ["pointerup", "input", "change", "keyup", "click"];
    for (const ev of events) el.addEventListener(ev, noteSoon);
    el.addEventListener("keydown", onKey);
    return () => {
      for (const ev of events) el.removeEventListener(ev, noteSoon);
      el.removeEventListener("keydown", onKey);
    };
  }, []);
  // The sheets behind the window show the working stack: at once after a
  // pause, but while a slider is dragged only once it rests, since redrawing
  // them at every move took the frames the window's own preview needs.
  const stack = ws.working.value;
  const sheetsShown = useRef(-Infinity);
  useEffect(() => {
    const show = () => {
      sheetsShown.current = clock.now();
      setWindowStack(t ? { scope: t.scope, sheet: t.sheet, stack } : null);
    };
    if (clock.now() - sheetsShown.current >= SHEETS_REST_MS) return show();
    const rest = clock.after(SHEETS_REST_MS, show);
    return () => clock.cancel(rest);
  }, [t, stack]);
  if (!t) return null;
  const photo = shownPhoto.value || t.photos[0]?.id || "";
  return (
    <div class="filters-window" ref={box}>
      <header class="filters-head">
        <h2>{t.title}</h2>
        <span class="filters-actions">
          <button type="button" onClick={() => closeModal()}>
            {Tx("Cancel")}
          </button>
          <button type="button" class="primary" onClick={() => void apply(t)}>
            {t.apply}
          </button>
        </span>
      </header>
      <div class="filters-main">
        <div class="filters-preview-side">
          {t.scope !== "photo" && (
            <Choice
              label={Tx("Photo")}
              value={wholeSheet.value}
              options={[
                [false, Tx("Photo")],
                [true, Tx("Whole sheet")],
              ]}
              onChange={(v) => (wholeSheet.value = v)}
            />
          )}
          <FiltersPreview photo={photo} sheet={t.sheet} wholeSheet={wholeSheet.value} />
          <Hint text={Tx("Press and hold the preview to see the original")} />
          {t.photos.length > 1 && (
            <ul class="preview-strip">
              {t.photos.map((p) => (
                <li key={p.id}>
                  <button type="button" aria-pressed={p.id === photo} title={p.name} onClick={() => (shownPhoto.value = p.id)}>
                    {p.name}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
        <div class="filters-controls">
          {editing.value !== null ? (
            <Editor i={editing.value} />
          ) : (
            <>
              <div class="toggle-row">
                <span class="row-label">{Tx("Combine filters")}</span>
                <Switch label={Tx("Combine filters")} on={combining()} onChange={(on) => void setCombine(on)} />
              </div>
              <Cards photo={photo} />
              <StackRows />
              {t.scope !== "photo" && <PhotosChoice t={t} />}
            </>
          )}
        </div>
      </div>
    </div>
  );
}

/** Opens the Filters window for the scope's target, a version of the zine taken first. */
export async function openFiltersWindow(scope: FilterScope): Promise<void> {
  // The version keeps the zine as it was; its writing goes on behind the window.
  void versionBeforeBigChange("fx").catch(() => {});
  const t = view<WindowView>("filters.window", { scope });
  ws.setWorking(t.stack);
  ws.startHistory();
  target.value = t;
  editing.value = null;
  shownPhoto.value = t.photos[0]?.id ?? "";
  showModal({ label: t.title, content: () => <WindowBody />, wide: true, cleanup: close });
}
