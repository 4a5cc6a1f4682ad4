// The Fill window: which photos, in which order, into which frames, and a
// preview of where each will go; then the fill, one undo step.
import { signal } from "@preact/signals";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { settings } from "../api/settings";
import { busy } from "../editor/busy";
import { checkpoint } from "../editor/gestures/sheet_input";
import { closeModal, showModal } from "../editor/modal";
import { markAll } from "../editor/redraw";
import { editorView, scrollSheetIntoView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { versionBeforeBigChange } from "../store/versions";
import { keptLook } from "./look_copies";

type Source = "sel" | "new" | "all";
type Order = "date" | "look" | "bank";
type Frames = "empty" | "all";

interface Listed {
  id: string;
  name: string;
  t: string;
  used: boolean;
}

interface PlanSlot {
  sheet: number;
  side: number;
  panel: number;
  path: string;
  label: string;
  photo: string | null;
}

interface Plan {
  order: string[];
  undated: number;
  slots: PlanSlot[];
  newSheets: number;
  newLabels: string[];
  fit: number;
}

// The Pictures selection when the window opened, and how to clear it after the fill.
let selection: string[] = [];
let clearSelection: () => void = () => {};

const choice = signal<{ source: Source; frames: Frames; add: boolean }>({ source: "all", frames: "all", add: false });
const plan = signal<Plan | null>(null);
let planRun = 0;

function orderSetting(): Order {
  const v = settings.value.flo;
  return v === "look" || v === "bank" ? v : "date";
}

function photosOf(source: Source, photos: Listed[]): string[] {
  if (source === "sel") return photos.filter((p) => selection.includes(p.id)).map((p) => p.id);
  if (source === "new") return photos.filter((p) => !p.used).map((p) => p.id);
  return photos.map((p) => p.id);
}

/** The plan again for the choices now; a newer one replaces a slower older one. */
function replan(photos: Listed[]): void {
  const mine = ++planRun;
  const order = orderSetting();
  const ids = photosOf(choice.value.source, photos);
  const job = busy(order === "look" ? Tx("Comparing photos…") : Tx("Sorting photos…"));
  // After the sign has had its chance to show: measuring looks takes a moment.
  requestAnimationFrame(() => {
    try {
      if (mine !== planRun) return;
      const vectors: Record<string, number[]> = {};
      if (order === "look")
        for (const id of ids) {
          const v = keptLook(id);
          if (v) vectors[id] = v;
        }
      if (mine !== planRun) return;
      plan.value = view<Plan>("fill.plan", {
        photos: ids,
        order,
        vectors,
        frames: choice.value.frames,
        add: choice.value.add,
      });
    } finally {
      job.end();
    }
  });
}

function summary(p: Plan): string {
  const n = p.order.length;
  if (n === 0) return Tx("No photos to place.");
  if (p.fit < n) return Tx("{0} of {1} photos fit; the rest stay in Pictures.", p.fit, n);
  if (p.newSheets === 1) return Tx("All {0} photos fit, with 1 new sheet.", n);
  if (p.newSheets > 1) return Tx("All {0} photos fit, with {1} new sheets.", n, p.newSheets);
  return Tx("All {0} photos fit.", n);
}

function Choice<T extends string>(props: { value: T; options: [T, string][]; onPick: (v: T) => void }) {
  return (
    <div class="fill-choice" role="group">
      {props.options.map(([v, label]) => (
        <button
          type="button"
          key={v}
          class={v === props.value ? "chosen" : ""}
          aria-pressed={v === props.value}
          onClick={() => props.onPick(v)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}

function Preview(props: { p: Plan; thumbs: Map<string, string> }) {
  const { p, thumbs } = props;
  const ed = editorView();
  const bySheet = new Map<number, PlanSlot[]>();
  p.slots.forEach((s) => bySheet.set(s.sheet, [...(bySheet.get(s.sheet) ?? []), s]));
  let k = 0;
  const tile = (label: string, going: string | undefined, there: string | null, key: string) => (
    <div class="fill-slot" key={key}>
      {going ? (
        <img src={thumbs.get(going)} alt="" />
      ) : there ? (
        <img class="greyed" src={thumbs.get(there)} alt="" />
      ) : (
        <span class="fill-slot-empty" />
      )}
      <span class="fill-slot-label">{label}</span>
    </div>
  );
  if (p.slots.length === 0 && p.newSheets === 0)
    return <p class="muted">{Tx("No empty frames. Choose “All frames” or turn on adding sheets.")}</p>;
  return (
    <div class="fill-preview">
      {[...bySheet.entries()].map(([sheet, slots]) => (
        <div class="fill-sheet" key={`s${sheet}`}>
          <h4>{ed.sheets[sheet]?.name ?? ""}</h4>
          <div class="fill-slots">{slots.map((s) => tile(s.label, p.order[k++], s.photo, `${s.side}-${s.panel}-${s.path}`))}</div>
        </div>
      ))}
      {Array.from({ length: p.newSheets }, (_, n) => (
        <div class="fill-sheet" key={`n${n}`}>
          <h4>{`${Tx("Sheet {0}", ed.sheets.length + n + 1)} ${Tx("(new)")}`}</h4>
          <div class="fill-slots">{p.newLabels.map((label, j) => tile(label, p.order[k++], null, `${n}-${j}`))}</div>
        </div>
      ))}
    </div>
  );
}

async function fill(): Promise<void> {
  const p = plan.value;
  if (!p || p.fit === 0) return;
  const frames = choice.value.frames;
  closeModal();
  const job = busy(Tx("Filling the zine…"), true);
  try {
    checkpoint();
    // The zine as it was, kept as a version, so the fill can be gone back on after undo is gone too.
    await versionBeforeBigChange("fill");
    const answer = await run<{ sheet?: number }>({ a: "zine.fill", photos: p.order, frames, newSheets: p.newSheets });
    if (!answer) return;
    clearSelection();
    markAll();
    if (typeof answer.sheet === "number") scrollSheetIntoView(answer.sheet);
  } finally {
    job.end();
  }
}

function FillBody(props: { photos: Listed[]; thumbs: Map<string, string> }) {
  const { photos, thumbs } = props;
  const c = choice.value;
  const p = plan.value;
  const order = orderSetting();
  const sel = selection.filter((id) => photos.some((x) => x.id === id)).length;
  const unused = photos.filter((x) => !x.used).length;
  const set = (next: Partial<typeof c>) => {
    choice.value = { ...c, ...next };
    replan(photos);
  };
  const sources: [Source, string][] = [];
  if (sel > 0) sources.push(["sel", Tx("Selected ({0})", sel)]);
  if (unused > 0 && unused < photos.length) sources.push(["new", Tx("Not used yet ({0})", unused)]);
  sources.push(["all", Tx("All in Pictures ({0})", photos.length)]);
  const note =
    order === "date"
      ? Tx("Oldest first: the first photo goes on the cover, the newest on the back.") +
        (p && p.undated > 0 ? " " + Tx("{0} without a date go last.", p.undated) : "")
      : order === "look"
        ? Tx("Photos that look alike (light, colour, contrast) sit next to each other, so the zine flows from one mood to the next.")
        : Tx("The order they have in Pictures.");
  return (
    <div class="fill-window">
      <header class="modal-head">
        <h2>{Tx("Fill zine with photos")}</h2>
        <div class="fill-buttons">
          <button type="button" onClick={closeModal}>
            {Tx("Cancel")}
          </button>
          <button type="button" class="primary fill-go" disabled={!p || p.fit === 0} onClick={() => void fill()}>
            {Tx("Fill zine")}
          </button>
        </div>
      </header>
      <section>
        <h3>{Tx("Photos")}</h3>
        <div class="fill-row">
          <span>{Tx("Use")}</span>
          <Choice value={c.source} options={sources} onPick={(source) => set({ source })} />
        </div>
      </section>
      <section>
        <h3>{Tx("Order")}</h3>
        <div class="fill-row">
          <span>{Tx("Sort by")}</span>
          <Choice
            value={order}
            options={[
              ["date", Tx("Date taken")],
              ["look", Tx("Look")],
              ["bank", Tx("As listed")],
            ]}
            onPick={(v) => void run({ a: "settings.set", k: "flo", v }).then(() => replan(photos))}
          />
        </div>
        <p class="muted fill-note">{note}</p>
      </section>
      <section>
        <h3>{Tx("Frames")}</h3>
        <div class="fill-row">
          <span>{Tx("Fill")}</span>
          <Choice
            value={c.frames}
            options={[
              ["empty", Tx("Empty frames")],
              ["all", Tx("All frames")],
            ]}
            onPick={(frames) => set({ frames })}
          />
        </div>
        <label class="fill-row">
          <span>{Tx("Add sheets")}</span>
          <input type="checkbox" role="switch" checked={c.add} onChange={(e) => set({ add: e.currentTarget.checked })} />
        </label>
      </section>
      {p && (
        <>
          <p class="fill-summary">{summary(p)}</p>
          <p class="muted">{Tx("Text stays where it is. You can undo the whole fill with ⌘Z.")}</p>
          <Preview p={p} thumbs={thumbs} />
        </>
      )}
    </div>
  );
}

/** Opens the Fill window over the Pictures selection; nothing without an open zine and a photo in Pictures. */
export function openFill(selected: string[], clear: () => void): void {
  let photos: Listed[];
  try {
    photos = view<Listed[]>("pictures.list");
  } catch {
    return;
  }
  if (photos.length === 0) return;
  selection = selected;
  clearSelection = clear;
  const sel = selected.filter((id) => photos.some((x) => x.id === id));
  const unused = photos.filter((x) => !x.used).length;
  const source: Source = sel.length ? "sel" : unused > 0 ? "new" : "all";
  const frames: Frames = unused > 0 && unused < photos.length ? "empty" : "all";
  choice.value = { source, frames, add: false };
  plan.value = null;
  const thumbs = new Map(photos.map((x) => [x.id, x.t]));
  replan(photos);
  showModal({
    label: Tx("Fill zine with photos"),
    wide: true,
    content: () => <FillBody photos={photos} thumbs={thumbs} />,
    cleanup: () => {
      planRun++;
    },
  });
}
