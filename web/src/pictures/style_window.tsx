// The Match one style window (`smWin`): the batch measured four files at a
// time (each decoded straight to its small copy by the browser, off the main
// thread), its looks found by the engine, and the group the user takes.
// Closing the window stops the measuring.
import { signal } from "@preact/signals";
import { dispatch, run } from "../api/actions";
import { measureLook, view } from "../api/engine";
import { settings } from "../api/settings";
import { closeModal, showModal } from "../editor/modal";
import { toast } from "../editor/toast";
import { Tx } from "../i18n/tx";
import * as clock from "../platform/clock";
import { cameraDate } from "./camera_date";
import { heifFiles } from "./decoders/heif";
import { tiffFiles } from "./decoders/tiff";
import { keptLook, LOOK_COPY_WIDTH, lookCopy } from "./look_copies";

const RUNNERS = 4;
const THUMB_PX = 160;
const THUMB_QUALITY = 0.8;
const REGROUP_MS = 120;
const SAY_LEFT_AFTER_MS = 4000;

interface Group {
  name: string;
  like: boolean;
  members: number[];
  palette: { colour: string; weight: number }[];
}

interface Looks {
  groups: Group[];
  group: number;
  chosen: number[];
  similar: number[];
}

interface Batch {
  files: File[];
  skipped: number;
  measured: number;
  failed: number;
  thumbs: (string | null)[];
  started: number;
  stopped: boolean;
}

const state = signal<{ batch: Batch; looks: Looks | null; picks: Map<number, boolean> } | null>(null);
const ui = signal({ group: -1, limitOn: false, limit: 1 });

/** `smDecode`: the file's 192-pixel copy, through the browser, else as HEIF or TIFF (first picture). */
async function smallCopy(file: File): Promise<ImageBitmap> {
  const scaled = (f: Blob) => createImageBitmap(f, { resizeWidth: LOOK_COPY_WIDTH, resizeQuality: "high" });
  try {
    return await scaled(file);
  } catch {
    for (const convert of [heifFiles, tiffFiles]) {
      try {
        const first = (await convert(file))[0];
        if (first) return await scaled(first);
      } catch {
        // not this kind: try the next
      }
    }
  }
  throw new Error(Tx("cannot read"));
}

async function thumbnail(bitmap: ImageBitmap): Promise<string> {
  const w = THUMB_PX;
  const h = Math.max(1, Math.round((bitmap.height * w) / bitmap.width));
  const c = new OffscreenCanvas(w, h);
  c.getContext("2d")?.drawImage(bitmap, 0, 0, w, h);
  return URL.createObjectURL(await c.convertToBlob({ type: "image/jpeg", quality: THUMB_QUALITY }));
}

async function measureOne(batch: Batch, index: number): Promise<void> {
  const file = batch.files[index];
  if (!file) return;
  try {
    const bitmap = await smallCopy(file);
    if (batch.stopped) return;
    const copy = lookCopy(bitmap);
    if (!copy) throw new Error(Tx("cannot read"));
    measureLook({ index, time: await cameraDate(file) }, copy);
    batch.thumbs[index] = await thumbnail(bitmap);
    bitmap.close();
  } catch {
    batch.failed++;
  }
  batch.measured++;
}

/** Four runners take the files in turn until none is left or the window closed. */
async function measureAll(batch: Batch, tick: () => void): Promise<void> {
  let next = 0;
  const runner = async () => {
    while (!batch.stopped && next < batch.files.length) {
      await measureOne(batch, next++);
      tick();
    }
  };
  await Promise.all(Array.from({ length: RUNNERS }, runner));
}

function regroup(): void {
  const s = state.value;
  if (!s) return;
  const v = settings.value;
  const looks = dispatch<Looks>({
    a: "style.looks",
    strictness: typeof v.ams === "number" ? v.ams : 0.5,
    skip: v.amd !== false,
    limit: ui.value.limitOn ? ui.value.limit : 0,
    group: ui.value.group,
  });
  // A change of group or setting starts the choice over.
  state.value = { ...s, looks, picks: new Map() };
}

let regroupTimer: number | null = null;
function regroupSoon(): void {
  clock.cancel(regroupTimer);
  regroupTimer = clock.after(REGROUP_MS, () => {
    regroupTimer = null;
    regroup();
  });
}

function chosenNow(): number[] {
  const s = state.value;
  if (!s?.looks) return [];
  const chosen = new Set(s.looks.chosen);
  for (const [i, on] of s.picks) on ? chosen.add(i) : chosen.delete(i);
  return [...chosen];
}

function timeLeft(batch: Batch): string {
  const spent = clock.now() - batch.started;
  if (batch.measured === 0) return "";
  const left = (spent / batch.measured) * (batch.files.length - batch.measured);
  if (left <= SAY_LEFT_AFTER_MS) return "";
  const text =
    left < 60000 ? `${Math.ceil(left / 1000)}${Tx(" s")}` : `${Math.ceil(left / 60000)}${Tx(" min")}`;
  return Tx(" · about {0} left", text);
}

function Palette(props: { swatches: Group["palette"] }) {
  return (
    <div class="style-palette">
      {props.swatches.map((s, i) => (
        <span key={i} style={{ background: s.colour, flexGrow: Math.max(0.4, 6 * s.weight) }} />
      ))}
    </div>
  );
}

function Tile(props: { i: number; chosen: boolean; similar: boolean }) {
  const s = state.value;
  if (!s) return null;
  const { i, chosen, similar } = props;
  return (
    <button
      type="button"
      class={chosen ? "style-tile chosen" : "style-tile"}
      aria-pressed={chosen}
      title={s.batch.files[i]?.name}
      onClick={() => {
        const picks = new Map(s.picks);
        picks.set(i, !chosen);
        state.value = { ...s, picks };
      }}
    >
      <img src={s.batch.thumbs[i] ?? ""} alt={s.batch.files[i]?.name ?? ""} />
      {similar && !chosen && <span class="style-similar">{Tx("similar shot")}</span>}
    </button>
  );
}

function StyleBody(props: { done: (files: File[] | null, name: string) => void }) {
  const s = state.value;
  if (!s) return null;
  const { batch, looks } = s;
  const total = batch.files.length;
  if (!looks) {
    return (
      <div class="style-window">
        <header class="modal-head">
          <h2>{Tx("Match one style")}</h2>
          <button type="button" onClick={() => props.done(null, "")}>
            {Tx("Cancel")}
          </button>
        </header>
        <p>{Tx("Looking at your photos…")}</p>
        <progress max={total} value={batch.measured} />
        <p class="muted style-count">{Tx("{0} of {1}", batch.measured, total) + timeLeft(batch)}</p>
      </div>
    );
  }
  const chosen = chosenNow();
  const chosenSet = new Set(chosen);
  const similar = new Set(looks.similar);
  const group = looks.groups[looks.group];
  const readable = batch.files.map((_, i) => i).filter((i) => batch.thumbs[i] !== null);
  const rest = readable.filter((i) => !chosenSet.has(i));
  const v = settings.value;
  const n = chosen.length;
  return (
    <div class="style-window">
      <header class="modal-head">
        <h2>
          {Tx("Match one style")} <span class="muted">{Tx("· {0} of {1} photos chosen", n, readable.length)}</span>
        </h2>
        <div class="fill-buttons">
          <button type="button" onClick={() => props.done(null, "")}>
            {Tx("Cancel")}
          </button>
          <button
            type="button"
            class="primary style-add"
            disabled={n === 0}
            onClick={() => props.done(chosen.sort((a, b) => a - b).map((i) => batch.files[i] as File), group?.name ?? "")}
          >
            {n === 0 ? Tx("Add to Pictures") : Tx("Add {0} photo{1} to Pictures", n, n === 1 ? "" : "s")}
          </button>
        </div>
      </header>
      <div class="style-main">
        <div class="style-grid">
          <h3>{group ? Tx("Chosen · {0}", group.name) : Tx("Chosen")}</h3>
          <div class="style-tiles">
            {chosen.map((i) => (
              <Tile key={i} i={i} chosen similar={similar.has(i)} />
            ))}
          </div>
          <h3>{Tx("Not this look · click any photo to add or remove it")}</h3>
          <div class="style-tiles">
            {rest.map((i) => (
              <Tile key={i} i={i} chosen={false} similar={similar.has(i)} />
            ))}
          </div>
        </div>
        <aside class="style-side">
          {looks.groups.length ? (
            <>
              <h3>{Tx("Looks found")}</h3>
              {looks.groups.map((g, k) => (
                <button
                  type="button"
                  key={k}
                  class={k === looks.group ? "style-card chosen" : "style-card"}
                  onClick={() => {
                    ui.value = { ...ui.value, group: k };
                    regroup();
                  }}
                >
                  <strong>{g.name}</strong> <span class="muted">{g.members.length}</span>
                  {g.like && <span class="muted">{Tx("Matches the photos already in this zine")}</span>}
                  <Palette swatches={g.palette} />
                </button>
              ))}
            </>
          ) : (
            <>
              <h3>{Tx("No shared look found")}</h3>
              <p class="muted">{Tx("These photos all look quite different. Try a looser match.")}</p>
            </>
          )}
          <h3>{Tx("Match")}</h3>
          <label class="fill-row">
            <span>{Tx("Strictness")}</span>
            <input
              type="range"
              class="style-strictness"
              min={0}
              max={1}
              step={0.05}
              value={typeof v.ams === "number" ? v.ams : 0.5}
              onInput={(e) => {
                void run({ a: "settings.set", k: "ams", v: Number(e.currentTarget.value) });
                regroupSoon();
              }}
            />
          </label>
          <label class="fill-row">
            <input
              type="checkbox"
              class="style-skip"
              checked={v.amd !== false}
              onChange={(e) => void run({ a: "settings.set", k: "amd", v: e.currentTarget.checked }).then(regroup)}
            />
            <span>{Tx("Skip near-duplicates")}</span>
          </label>
          <label class="fill-row">
            <input
              type="checkbox"
              checked={ui.value.limitOn}
              onChange={(e) => {
                ui.value = { ...ui.value, limitOn: e.currentTarget.checked };
                regroup();
              }}
            />
            <span>{Tx("Limit")}</span>
            <input
              type="number"
              min={1}
              max={999}
              value={ui.value.limit}
              onChange={(e) => {
                ui.value = { ...ui.value, limit: Math.min(999, Math.max(1, Math.round(Number(e.currentTarget.value) || 1))) };
                regroup();
              }}
            />
          </label>
          <p class="muted">
            {Tx("Compares brightness, contrast, colour, warmth, shadow and highlight tints, and palette. It does not look at what is in the photo.")}
          </p>
          <h3>{Tx("Next time")}</h3>
          <label class="fill-row">
            <input
              type="checkbox"
              checked={v.amr !== false}
              onChange={(e) => void run({ a: "settings.set", k: "amr", v: e.currentTarget.checked })}
            />
            <span>{Tx("Add without reviewing")}</span>
          </label>
          <p class="muted">{Tx("When on, the best look is added straight away. Change this later in Settings › General.")}</p>
        </aside>
      </div>
    </div>
  );
}

function failureText(batch: Batch): string {
  if (batch.failed > 0) {
    const s = Tx("{0} file{1} could not be read", batch.failed, batch.failed === 1 ? "" : "s");
    return batch.skipped > 0 ? s + Tx(", {0} skipped (not photos)", batch.skipped) : s;
  }
  return batch.skipped > 0 ? Tx("{0} files were skipped (not photos)", batch.skipped) : "";
}

/**
 * `smWin`: measures the batch and lets the user take one look's photos.
 * Answers the files to add (all of them when fewer than three could be
 * read) and the chosen group's name, or null when the window was closed.
 */
export function matchOneStyle(files: File[], skipped: number): Promise<{ files: File[]; name: string } | null> {
  return new Promise((resolve) => {
    dispatch({ a: "style.begin", count: files.length });
    const batch: Batch = {
      files,
      skipped,
      measured: 0,
      failed: 0,
      thumbs: files.map(() => null),
      started: clock.now(),
      stopped: false,
    };
    // The limit starts at the picture frames still empty.
    const empty = view<{ slots: unknown[] }>("fill.plan", { photos: [], order: "bank", frames: "empty", add: false });
    ui.value = { group: -1, limitOn: false, limit: Math.max(1, empty.slots.length) };
    state.value = { batch, looks: null, picks: new Map() };
    let settled = false;
    const done = (chosen: File[] | null, name: string) => {
      if (settled) return;
      settled = true;
      batch.stopped = true;
      closeModal();
      for (const t of batch.thumbs) if (t) URL.revokeObjectURL(t);
      state.value = null;
      resolve(chosen ? { files: chosen, name } : null);
    };
    showModal({
      label: Tx("Match one style"),
      wide: true,
      content: () => <StyleBody done={done} />,
      cleanup: () => done(null, ""),
    });
    const tick = () => {
      const s = state.value;
      if (s) state.value = { ...s };
    };
    void measureAll(batch, tick).then(() => {
      if (batch.stopped) return;
      const readable = batch.measured - batch.failed;
      const said = failureText(batch);
      if (said) toast(said);
      if (readable < 3) {
        toast(Tx("Need at least 3 readable photos to compare. Adding them as they are."));
        done(files, "");
        return;
      }
      // The photos already in Pictures, for "Like your Pictures".
      for (const p of view<{ id: string }[]>("pictures.list")) keptLook(p.id);
      regroup();
      const looks = state.value?.looks;
      if (settings.value.amr !== false && looks && looks.groups.length)
        done(looks.chosen.sort((a, b) => a - b).map((i) => files[i] as File), looks.groups[looks.group]?.name ?? "");
    });
  });
}
