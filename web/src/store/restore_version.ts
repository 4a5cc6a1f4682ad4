// Bringing a version back: in the zine's place (`zvRestore`, itself undone by
// the version it takes first), or as a new zine beside it (`zvCopy`). When
// the version cannot be loaded the open zine stays as it was.
import { run } from "../api/actions";
import { view } from "../api/engine";
import { busy } from "../editor/busy";
import { alertMessage } from "../editor/question";
import { reasonOf } from "../editor/reason";
import { toast } from "../editor/toast";
import { Tx } from "../i18n/tx";
import { readLibrary } from "../library/entries";
import { clock } from "../library/entries";
import { takeStoredPhoto } from "../pictures/intake";
import { wallNow } from "../platform/clock";
import { zineStore } from "../platform/exports";
import { readPhotos, type StoredPhoto } from "./open_from_store";
import { indexOfKey, openZines, stateOf } from "./save_state";
import { NO_STORE, saveZine } from "./save_zine";
import { joinPath, readJson } from "./store_files";
import { versionState, zvTake, type Version } from "./versions";

interface Loaded {
  manifest: Record<string, unknown> & { bank?: StoredPhoto[]; name?: string; docs?: { name?: string }[] };
  files: File[];
}

// The version's manifest (read from its file when the list left it out)
// with the photos it names.
async function load(zid: string, v: Version & { file?: string }): Promise<Loaded> {
  const root = await zineStore();
  if (!root) throw new Error(Tx(NO_STORE));
  const dir = joinPath(root.path, zid);
  const man = v.man ?? (await readJson<Version>(joinPath(dir, `v/${v.file ?? `${v.t}.json`}`))).man;
  if (!man || typeof man !== "object") throw new Error(Tx("the version has no zine in it"));
  const manifest = structuredClone(man) as Loaded["manifest"];
  const bank = Array.isArray(manifest.bank) ? manifest.bank : [];
  return { manifest, files: await readPhotos(dir, bank) };
}

function photosOf(l: Loaded): Record<string, { type: string; size: number }> {
  const bank = l.manifest.bank ?? [];
  return Object.fromEntries(bank.map((p, i) => [p.id, { type: l.files[i].type, size: l.files[i].size }]));
}

function takePhotos(l: Loaded): void {
  (l.manifest.bank ?? []).forEach((p, i) => void takeStoredPhoto(p.id, l.files[i]));
}

/** The version's day and time in words. */
export function versionWords(v: Version): { time: string; dayTime: string; reason: string; size: string; menu: string; day: string } {
  const c = clock();
  return view<{ time: string; day: string; dayTime: string; reason: string; size: string; menu: string }[]>(
    "versions.words",
    { versions: [v], now: c.now, tz: c.tz },
  )[0];
}

/** Puts the version in the place of the open zine with this key; false when nothing changed. */
export async function zvRestore(key: string, zid: string, v: Version): Promise<boolean> {
  await zvTake(key, "restore");
  const job = busy(Tx("Restoring…"));
  try {
    const loaded = await load(zid, v);
    const index = indexOfKey(key);
    const ok = await run(
      index >= 0
        ? { a: "zine.restore", zine: index, manifest: loaded.manifest, photos: photosOf(loaded) }
        : { a: "zine.open", manifest: { ...loaded.manifest, id: zid }, photos: photosOf(loaded) },
      (reason) => {
        throw new Error(reason);
      },
    );
    if (!ok) return false;
    takePhotos(loaded);
    const now = openZines();
    const restoredKey = index >= 0 ? key : now[now.length - 1].key;
    stateOf(restoredKey).failed = null;
    versionState(restoredKey).latest = wallNow();
    await saveZine(restoredKey);
    toast(Tx("Restored the version from {0}", versionWords(v).dayTime));
    return true;
  } catch (e) {
    await alertMessage(Tx("Could not open project: ") + reasonOf(e));
    return false;
  } finally {
    job.end();
  }
}

/** Opens the version as a new zine under a free name with its day and time. */
export async function zvCopy(zid: string, v: Version): Promise<void> {
  const job = busy(Tx("Copying…"));
  try {
    const loaded = await load(zid, v);
    const { live } = await readLibrary();
    const taken = [...live.map((l) => l.n), ...openZines().map((z) => z.name)];
    const name = view<string>("store.freeName", {
      name: `${loaded.manifest.name ?? ""} (${versionWords(v).dayTime})`,
      taken,
    });
    delete loaded.manifest.id;
    delete loaded.manifest.source;
    loaded.manifest.name = name;
    const ok = await run({ a: "zine.open", manifest: loaded.manifest, photos: photosOf(loaded) }, (reason) => {
      throw new Error(reason);
    });
    if (!ok) return;
    takePhotos(loaded);
    const copy = openZines();
    if (await saveZine(copy[copy.length - 1].key)) toast(Tx("Made a copy: ") + name);
  } catch (e) {
    await alertMessage(Tx("Could not open project: ") + reasonOf(e));
  } finally {
    job.end();
  }
}
