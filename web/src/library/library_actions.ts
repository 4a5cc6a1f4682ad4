// What the lists do to a zine kept in the store: open it (at a page), move
// it to Recently deleted and back, rename it, make a copy. Each refreshes the
// lists afterwards; nothing outside the store is ever removed.
import { run } from "../api/actions";
import { view } from "../api/engine";
import { busy } from "../editor/busy";
import { closeModal } from "../editor/modal";
import { alertMessage, ask, prompt } from "../editor/question";
import { reasonOf } from "../editor/reason";
import { toast } from "../editor/toast";
import { enter, scrollSheetIntoView, tabsView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { zineStore } from "../platform/exports";
import { openFromStore } from "../store/open_from_store";
import { forgetClosed, indexOfKey, openZines } from "../store/save_state";
import { NO_STORE, saveZine } from "../store/save_zine";
import { joinPath, readJson, stampOfFile, writeJson } from "../store/store_files";
import { pjRefresh, readLibrary, type LibraryEntry } from "./entries";
import { forgetSpread } from "./spread";

interface PageRow {
  sheet: number;
  side: number;
  panel: number;
  number: number;
}

async function zineDir(zid: string): Promise<string> {
  const root = await zineStore();
  if (!root) throw new Error(Tx(NO_STORE));
  return joinPath(root.path, zid);
}

/** Shows page `n` of the zine being edited: its sheet and side, the page's frame selected. */
async function showPage(n: number): Promise<void> {
  const p = view<PageRow[]>("pages").find((row) => row.number === n);
  if (!p) return;
  await run({ a: "side.show", sheet: p.sheet, side: p.side });
  await run({ a: "frame.select", panel: p.panel });
  scrollSheetIntoView(p.sheet);
}

/** `homeOpen`: the zine in the editor (switched to when open, else opened from the store), at page `n` if given. */
export async function homeOpen(zid: string, n?: number): Promise<boolean> {
  closeModal();
  if (!(await openFromStore(zid))) return false;
  enter();
  if (n !== undefined) await showPage(n);
  pjRefresh();
  return true;
}

// A card read and written back with the stamp it was read at, so that a
// change made meanwhile elsewhere is refused instead of overwritten. An open
// zine's own stamp is left as it was: a save of it that slips in before its
// tab closes is refused rather than taking the deletion back.
async function changeCard(zid: string, change: (card: unknown) => unknown): Promise<void> {
  const path = joinPath(await zineDir(zid), "card.json");
  const stamp = await stampOfFile(path);
  const card = await readJson(path);
  await writeJson(path, change(card), stamp);
}

/** Saves an open zine for good before the library acts on its files; false (told "Not saved") when it could not. */
async function savedFirst(key: string): Promise<boolean> {
  const ok = await saveZine(key);
  const still = openZines().find((z) => z.key === key);
  if (ok && !still?.needs) return true;
  await alertMessage(Tx("Not saved"));
  return false;
}

/** `zsTrash`: into Recently deleted for 30 days, after asking; the zine's tab closes. */
export async function zsTrash(e: LibraryEntry): Promise<void> {
  const sure = await ask({ title: Tx("Move “{0}” to Recently deleted for 30 days?", e.n), button: Tx("Delete") });
  if (!sure) return;
  const open = openZines().find((z) => z.zid === e.zid);
  if (open && !(await savedFirst(open.key))) return;
  await changeCard(e.zid, (card) => view("library.trash", { card, now: Date.now() }));
  await forgetSpread(e.zid);
  if (open) {
    const index = indexOfKey(open.key);
    const wasCurrent = index >= 0 && tabsView().zine === index;
    if (index >= 0) await run({ a: "zine.close", zine: index });
    forgetClosed();
    if (wasCurrent) await run({ a: "page.land", start: true });
  }
  pjRefresh();
}

/** `zsRestore`: back from Recently deleted, as changed now. */
export async function zsRestore(e: LibraryEntry): Promise<void> {
  await changeCard(e.zid, (card) => view("library.restore", { card, now: Date.now() }));
  pjRefresh();
  toast(Tx("Zine restored"));
}

/** `zsRename` after asking for the name: an open zine in memory (then saved), a closed one in its files. */
export async function zsRename(e: LibraryEntry): Promise<void> {
  const wanted = await prompt({ title: Tx("Rename zine"), value: e.n, ok: Tx("Rename") });
  if (wanted === null) return;
  const { name } = view<{ name: string }>("library.rename", { name: wanted, current: e.n });
  if (!name) return;
  const open = openZines().find((z) => z.zid === e.zid);
  if (open) {
    const before = tabsView().zine;
    const index = indexOfKey(open.key);
    await run({ a: "zine.switch", zine: index });
    await run({ a: "zine.rename", name });
    if (before !== null && before !== index) await run({ a: "zine.switch", zine: before });
    if (!(await saveZine(open.key))) await alertMessage(Tx("Not saved"));
  } else {
    const dir = await zineDir(e.zid);
    const manifestPath = joinPath(dir, "zine.json");
    const cardPath = joinPath(dir, "card.json");
    const stamps = [await stampOfFile(manifestPath), await stampOfFile(cardPath)];
    const renamed = view<{ manifest: unknown; card: unknown }>("library.rename", {
      name,
      current: e.n,
      manifest: await readJson(manifestPath),
      card: await readJson(cardPath),
      now: Date.now(),
    });
    await writeJson(manifestPath, renamed.manifest, stamps[0]);
    await writeJson(cardPath, renamed.card, stamps[1]);
  }
  pjRefresh();
}

interface Manifest {
  name?: string;
  id?: string;
  source?: string;
  docs?: { name?: string }[];
}

/**
 * `zsDup`: a second zine with the same sheets, filters and photos under a
 * free name ("{0} copy" at least), opened in its own tab and saved into its
 * own folder with its own photo files.
 */
export async function zsDup(key: string): Promise<void> {
  if (!(await saveZine(key))) {
    await alertMessage(Tx("Not saved"));
    return;
  }
  const index = indexOfKey(key);
  if (index < 0) return;
  const manifest = view<Manifest>("manifest", { zine: index, now: Date.now() });
  const { live } = await readLibrary();
  const taken = [...live.map((l) => l.n), ...openZines().map((z) => z.name)];
  const name = view<string>("store.freeName", { name: manifest.name ?? "", taken });
  delete manifest.id;
  delete manifest.source;
  manifest.name = name;
  for (const sheet of manifest.docs ?? []) sheet.name = name;
  const job = busy(Tx("Copying…"));
  try {
    if (!(await run({ a: "zine.open", manifest }, (r) => alertMessage(r)))) return;
    const copy = openZines();
    if (await saveZine(copy[copy.length - 1].key)) toast(Tx("Made a copy: ") + name);
  } finally {
    job.end();
  }
  pjRefresh();
}

/** Duplicate from the lists: open the zine, then copy it. */
export async function duplicateEntry(e: LibraryEntry): Promise<void> {
  if (!(await homeOpen(e.zid))) return;
  const open = openZines().find((z) => z.zid === e.zid);
  if (open) await zsDup(open.key);
}

/** Runs a list action, alerting its failure and refreshing the lists either way. */
export async function libraryDo(work: () => Promise<unknown>): Promise<void> {
  try {
    await work();
  } catch (e) {
    await alertMessage(reasonOf(e));
  } finally {
    pjRefresh();
  }
}
