// Opening a zine again from the store (`zsOpen`), and tidying its photo
// folder (`zsTidy`) once it is open.
import { run } from "../api/actions";
import { view } from "../api/engine";
import { busy } from "../editor/busy";
import { reasonOf } from "../editor/reason";
import { Tx } from "../i18n/tx";
import { takeStoredPhoto } from "../pictures/intake";
import { zineStore } from "../platform/exports";
import { alertMessage } from "../editor/question";
import { cachedName } from "./listing";
import { NO_STORE } from "./save_zine";
import { versionManifests } from "./versions";
import { openZines, stateOf } from "./save_state";
import { joinPath, listFolder, readBytes, readJson, removeInStore, stampOfFile } from "./store_files";

export interface StoredPhoto {
  id: string;
  type?: string;
  f?: string;
  t?: string;
  name?: string;
}

interface StoredManifest {
  saved?: number;
  bank?: StoredPhoto[];
}

const READ_AT_ONCE = 4;

// Removes the files of p/ that neither the zine nor any of its versions
// names; photos taken out while the zine was open go only now. Files this
// window has written since are never among them.
async function tidy(dir: string, manifest: StoredManifest, key: string): Promise<void> {
  try {
    const files = (await listFolder(joinPath(dir, "p")))
      .filter((e) => !e.dir)
      .map((e) => ({ name: e.name, mtime: e.mtime }));
    const manifests: unknown[] = [manifest, ...(await versionManifests(dir))];
    const saved = typeof manifest.saved === "number" ? manifest.saved : 0;
    for (const f of view<string[]>("store.tidy", { files, manifests, saved }))
      if (!stateOf(key).onDisk.has(f)) await removeInStore(joinPath(dir, `p/${f}`));
  } catch (e) {
    console.warn("tidy:", e);
  }
}

/** The photo files a stored manifest names, read from the zine's p/, in Pictures order. */
export async function readPhotos(dir: string, bank: StoredPhoto[]): Promise<File[]> {
  const out: File[] = new Array<File>(bank.length);
  let next = 0;
  const runner = async () => {
    while (next < bank.length) {
      const i = next++;
      const p = bank[i];
      const type = p.type || "image/jpeg";
      out[i] = new File([await readBytes(joinPath(dir, `p/${p.f ?? ""}`))], p.name ?? p.id, { type });
    }
  };
  await Promise.all(Array.from({ length: Math.min(READ_AT_ONCE, bank.length) }, runner));
  return out;
}

const afterOpen = new Set<(key: string) => void>();

/** Runs `fn` with the zine's key each time a zine has been opened from the store. */
export function afterEachOpen(fn: (key: string) => void): void {
  afterOpen.add(fn);
}

/**
 * The open zine with this lasting id, now current; false when it could not
 * be opened (the user was told, unless `quiet`).
 */
export async function openFromStore(zid: string, quiet = false): Promise<boolean> {
  const already = openZines().findIndex((z) => z.zid === zid);
  if (already >= 0) {
    await run({ a: "zine.switch", zine: already });
    return true;
  }
  const job = busy(Tx("Opening ") + (cachedName(zid) ?? Tx("zine")) + "…");
  try {
    const root = await zineStore();
    if (!root) throw new Error(Tx(NO_STORE));
    const dir = joinPath(root.path, zid);
    // Stamps before reading: a change that slips in between makes the next
    // save refuse rather than overwrite it.
    const cardStamp = await stampOfFile(joinPath(dir, "card.json"));
    const card = await readJson<{ deleted?: unknown }>(joinPath(dir, "card.json"));
    if (card && typeof card === "object" && card.deleted !== undefined && card.deleted !== null) return false;
    const zineStamp = await stampOfFile(joinPath(dir, "zine.json"));
    const manifest = await readJson<StoredManifest>(joinPath(dir, "zine.json"));
    const bank = Array.isArray(manifest.bank) ? manifest.bank : [];
    const files = await readPhotos(dir, bank);
    const photos = Object.fromEntries(bank.map((p, i) => [p.id, { type: files[i].type, size: files[i].size }]));
    await run({ a: "zine.open", manifest, photos }, (reason) => {
      throw new Error(reason);
    });
    const opened = openZines();
    const key = opened[opened.length - 1].key;
    const s = stateOf(key);
    for (const p of bank) if (p.f) s.onDisk.add(p.f);
    s.stamps.set("zine.json", zineStamp);
    s.stamps.set("card.json", cardStamp);
    bank.forEach((p, i) => void takeStoredPhoto(p.id, files[i], typeof p.t === "string" && p.t.startsWith("data:image/") ? p.t : undefined));
    void tidy(dir, manifest, key);
    for (const fn of afterOpen) fn(key);
    return true;
  } catch (e) {
    if (quiet) console.warn("open:", e);
    else await alertMessage(Tx("Could not open that zine: ") + reasonOf(e));
    return false;
  } finally {
    job.end();
  }
}
