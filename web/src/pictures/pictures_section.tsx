// The side panel's Pictures section: the drop area and Add button, the list
// of the zine's photos with its own selection (apart from the sheet's), and
// removing photos from Pictures.
import { signal } from "@preact/signals";
import { memo } from "preact/compat";
import { useEffect, useMemo } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { takeDroppedFiles } from "../editor/drop_files";
import { dialogOpen, typing } from "../editor/focus";
import { carryFromPictures, checkpoint } from "../editor/gestures/sheet_input";
import { toast } from "../editor/toast";
import { Tx } from "../i18n/tx";
import { noMediaPicker, pickMedia } from "../platform/exports";
import { photosUI } from "../photos/photos_window";
import { openFill } from "./fill_window";
import { MatchSwitch } from "./match_switch";
import { type InFile } from "./intake";

// A press on a thumbnail becomes a carry once it has moved this far, so a
// plain click never starts one.
const CARRY_AFTER = 5;
const ACCEPT = "image/*,.pdf,.tif,.tiff,.heic,.heif";

interface Listed {
  id: string;
  name: string;
  t: string;
  used: boolean;
}

/** The Pictures selection: photo ids, in the order they were picked. */
export const picked = signal<string[]>([]);
// The photo a Shift-click counts its range from.
let anchor: string | null = null;
// Once the host's picker has failed, the page's own choosers stand in, the
// folder one beside the other.
const ownChoosers = signal(noMediaPicker());
// A press that became a carry must not also count as a click.
let carried = false;

// The list carries every thumbnail (megabytes with a few hundred photos):
// it is read again only when its signature says it changed, not on every
// change of the zine (a crop drag makes one per frame).
let listedSig: string | null = null;
let listedNow: Listed[] = [];
const same = (a: Listed, b: Listed) => a.name === b.name && a.t === b.t && a.used === b.used;

function listed(): Listed[] {
  try {
    const sig = view<string>("pictures.sig");
    if (sig !== listedSig) {
      // Photos unchanged keep their old entries, so the new copies of their
      // thumbnails are let go at once.
      const was = new Map(listedNow.map((p) => [p.id, p]));
      listedNow = (sig ? view<Listed[]>("pictures.list") : []).map((p) => {
        const old = was.get(p.id);
        return old && same(old, p) ? old : p;
      });
      listedSig = sig;
    }
  } catch {
    listedSig = null;
    listedNow = [];
  }
  return listedNow;
}

function startCarry(photo: string, down: PointerEvent): void {
  if (down.button !== 0) return;
  // Held back so no text is selected while carrying, which also keeps the
  // focus where it was: a text field must still let go of it.
  down.preventDefault();
  if (typing()) (document.activeElement as HTMLElement).blur();
  carried = false;
  const move = (m: PointerEvent) => {
    if (m.pointerId !== down.pointerId) return;
    if (Math.hypot(m.clientX - down.clientX, m.clientY - down.clientY) < CARRY_AFTER) return;
    stop();
    carried = true;
    carryFromPictures(photo, m);
  };
  const stop = () => {
    window.removeEventListener("pointermove", move);
    window.removeEventListener("pointerup", stop);
    window.removeEventListener("pointercancel", stop);
  };
  window.addEventListener("pointermove", move);
  window.addEventListener("pointerup", stop);
  window.addEventListener("pointercancel", stop);
}

/** Removes photos from Pictures, asking first when frames use them. */
export async function removePhotos(ids: string[]): Promise<void> {
  if (ids.length === 0) return;
  const answer = await run<{ done?: boolean; removed?: string[] }>({ a: "pictures.remove", ids });
  if (!answer?.done) return;
  const gone = new Set(answer.removed ?? ids);
  picked.value = picked.value.filter((id) => !gone.has(id));
}

function clickPhoto(e: MouseEvent, id: string, order: string[]): void {
  if (carried) {
    carried = false;
    return;
  }
  const sel = picked.value;
  if (e.ctrlKey || e.metaKey) {
    picked.value = sel.includes(id) ? sel.filter((x) => x !== id) : [...sel, id];
    anchor = sel.includes(id) ? (picked.value[picked.value.length - 1] ?? null) : id;
    return;
  }
  if (e.shiftKey && sel.length) {
    const from = order.indexOf(anchor && sel.includes(anchor) ? anchor : sel[sel.length - 1]);
    const to = order.indexOf(id);
    const range = order.slice(Math.min(from, to), Math.max(from, to) + 1);
    picked.value = [...sel, ...range.filter((x) => !sel.includes(x))];
    anchor = id;
    return;
  }
  picked.value = [];
  anchor = null;
  void run<{ done?: boolean }>({ a: "pictures.place", id }).then((answer) => answer?.done && checkpoint());
}

function choose(folder: boolean): void {
  const input = document.createElement("input");
  input.type = "file";
  if (folder) input.webkitdirectory = true;
  else {
    input.multiple = true;
    input.accept = ACCEPT;
  }
  input.addEventListener("change", () => {
    const files = Array.from(input.files ?? []);
    if (files.length) void takeDroppedFiles(files);
  });
  input.click();
}

/** "Add photos or folders…": the host's picker, or the page's own chooser when it has none that works. */
export async function addPhotos(): Promise<void> {
  if (ownChoosers.value) return choose(false);
  let files: InFile[] | null;
  try {
    files = await pickMedia();
  } catch {
    ownChoosers.value = true;
    return choose(false);
  }
  if (files === null) return;
  if (files.length === 0) {
    toast(Tx("No photos found there"));
    return;
  }
  // Disk files stand in for the browser's: intake reads them when their turn comes.
  await takeDroppedFiles(files as unknown as File[]);
}

function onDragOver(e: DragEvent): void {
  if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes("Files")) return;
  e.preventDefault();
  e.dataTransfer.dropEffect = "copy";
}

// Ahead of the sheet's keys: while photos are picked in Pictures, Delete and
// Escape are about them, not about the sheet's selection.
function onKey(e: KeyboardEvent): void {
  if (picked.value.length === 0 || dialogOpen() || typing()) return;
  if (e.key === "Delete" || e.key === "Backspace") {
    e.preventDefault();
    e.stopPropagation();
    void removePhotos(picked.value);
  } else if (e.key === "Escape") {
    // A carried photo still hears it: its listener sits on the window too.
    e.preventDefault();
    e.stopPropagation();
    picked.value = [];
  }
}

// A photo whose thumbnail could not be made shows an empty tile, not a
// broken picture.
const NO_THUMBNAIL = "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";

// Unchanged photos keep their entries (see `listed`), so with a few hundred
// of them only the items that changed are made again.
const PhotoItem = memo(function PhotoItem(props: { p: Listed; chosen: boolean }) {
  const { p, chosen } = props;
  const cls = `pictures-item${chosen ? " chosen" : ""}${p.used ? " used" : ""}`;
  return (
    <li class={cls} data-photo={p.id} data-used={p.used ? "1" : "0"}>
      <img
        class="pictures-thumb"
        src={p.t || NO_THUMBNAIL}
        alt={p.name}
        title={`${p.name}\n${Tx("Ctrl-click or Shift-click to select several")}`}
        draggable={false}
        onPointerDown={(e) => startCarry(p.id, e)}
        onClick={(e) => clickPhoto(e, p.id, shownOrder)}
      />
      {p.used && <span class="pictures-used" aria-hidden="true" />}
      <button
        type="button"
        class="pictures-remove"
        title={Tx("Remove from Pictures")}
        aria-label={Tx("Remove from Pictures")}
        onClick={() => void removePhotos(chosen ? picked.value : [p.id])}
      >
        ×
      </button>
    </li>
  );
});

function fillZine(): void {
  openFill(picked.value, () => (picked.value = []));
}

// The photos' ids in the order shown, for Shift-click ranges.
let shownOrder: string[] = [];

export function PicturesSection() {
  void revision.value;
  const photos = listed();
  const order = useMemo(() => photos.map((p) => p.id), [photos]);
  // Photos no longer in Pictures (removed, or undone away) drop out of the selection.
  const sel = picked.value.filter((id) => order.includes(id));
  useEffect(() => {
    // The selection as it is now: it may have changed since this render.
    if (picked.value.some((id) => !order.includes(id))) picked.value = picked.value.filter((id) => order.includes(id));
  });
  shownOrder = order;
  const chosen = new Set(sel);
  useEffect(() => {
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);
  return (
    <section class="panel-section pictures" data-pictures>
      <h3>
        {Tx("Pictures")} <span class="pictures-count">{photos.length}</span>
      </h3>
      {sel.length > 0 && (
        <div class="pictures-bar" role="toolbar">
          <span class="pictures-picked">{`${sel.length}${Tx(" selected")}`}</span>
          <button type="button" class="danger" onClick={() => void removePhotos(sel)}>
            {Tx("Remove")}
          </button>
          <button type="button" class="pictures-fill-picked" onClick={fillZine}>
            {Tx("Fill zine")}
          </button>
          <button type="button" onClick={() => (picked.value = [])}>
            {Tx("Clear")}
          </button>
        </div>
      )}
      <MatchSwitch />
      <div class="pictures-drop" onDragOver={onDragOver}>
        <p>{Tx("Drop photos or folders here")}</p>
        <button type="button" class="pictures-add" onClick={() => void addPhotos()}>
          {Tx("Add photos or folders…")}
        </button>
        <button type="button" class="pictures-from-photos" onClick={() => photosUI()}>
          {Tx("From Photos…")}
        </button>
        {ownChoosers.value && (
          <button type="button" class="pictures-add-folder" onClick={() => choose(true)}>
            {Tx("Add a folder…")}
          </button>
        )}
      </div>
      {photos.length > 0 && (
        <button type="button" class="pictures-fill" onClick={fillZine}>
          {Tx("Fill zine with photos…")}
        </button>
      )}
      <ul class="pictures-list">
        {photos.map((p) => (
          <PhotoItem key={p.id} p={p} chosen={chosen.has(p.id)} />
        ))}
      </ul>
    </section>
  );
}
