// A zine's versions in its store folder (`v/<t>.json`): taking one
// (`zvTake`), listing them (`zvList`) and the manifests that keep their photos
// through the tidy. The state is read at once, before whatever change follows the
// call; the writing happens afterwards, one version of a zine after another,
// so that the test against the newest and the pruning see the previous write.
import { view } from "../api/engine";
import { tabsView, editorView } from "../editor/zines";
import { wallNow } from "../platform/clock";
import { zineStore } from "../platform/exports";
import { drawnPicture } from "./card_pictures";
import { indexOfKey, stateOf } from "./save_state";
import { writePhotos } from "./save_zine";
import { joinPath, listFolder, makeFolder, readJson, removeInStore, writeJson } from "./store_files";

export type VersionWhy = "open" | "auto" | "fill" | "fx" | "restore";

export interface StoreManifest {
  id?: string;
  name?: string;
  bank: { id: string; name: string; type?: string; f?: string }[];
}

export interface Version {
  t: number;
  why: VersionWhy;
  n: string;
  ns: number;
  np: number;
  pics: string[];
  man?: StoreManifest;
}

export interface Capture {
  zid: string;
  version: Version & { man: StoreManifest };
  write: { id: string; f: string; type: string }[];
}

// What the page keeps of each open zine's versions, by its tab key.
interface Kept {
  latest: number | null; // the latest version's time, once known
  jobs: number; // version jobs under way
  queue: Promise<unknown>;
  lastFx: number | null; // when a Filters version was last asked for
}

const kept = new Map<string, Kept>();
const written = new Set<() => void>();

export function versionState(key: string): Kept {
  let k = kept.get(key);
  if (!k) {
    k = { latest: null, jobs: 0, queue: Promise.resolve(), lastFx: null };
    kept.set(key, k);
  }
  return k;
}

/** Runs `fn` each time a version has been written. */
export function onVersionWritten(fn: () => void): void {
  written.add(fn);
}

// A 300-pixel picture of every side of the zine, when it is the one being
// edited (only that one can be drawn); none otherwise.
export function sidePictures(index: number): string[] {
  const t = tabsView();
  if (t.zine !== index || t.startPage) return [];
  const pics: string[] = [];
  for (const [i, s] of editorView().sheets.entries()) {
    const long = Math.max(s.pw, s.ph);
    const w = Math.max(1, Math.round((300 * s.pw) / long));
    const h = Math.max(1, Math.round((300 * s.ph) / long));
    for (let side = 0; side < s.sides; side++)
      pics.push(drawnPicture(w, h, { what: "sheet", sheet: i, side, width: w }, 0.72));
  }
  return pics;
}

async function zineFolder(zid: string): Promise<string> {
  const root = await zineStore();
  if (!root) throw new Error("no store");
  return joinPath(root.path, zid);
}

/** The versions of a stored zine, newest first; manifests only when asked for. Unreadable files are left out. */
export async function zvList(zid: string, manifests = false): Promise<(Version & { file: string })[]> {
  const dir = await zineFolder(zid);
  const names = (await listFolder(joinPath(dir, "v")).catch(() => [])).filter((e) => !e.dir).map((e) => e.name);
  const out: (Version & { file: string })[] = [];
  for (const { name } of view<{ t: number; name: string }[]>("versions.files", { names })) {
    try {
      const v = await readJson<Version>(joinPath(dir, `v/${name}`));
      if (!v || typeof v !== "object") throw new Error("not an object");
      if (!manifests) delete v.man;
      out.push({ ...v, file: name });
    } catch (e) {
      console.warn(`version ${name}:`, e);
    }
  }
  return out;
}

/** The manifests of the versions in a zine's folder, for the tidy to keep their photos (unreadable ones name none). */
export async function versionManifests(dir: string): Promise<StoreManifest[]> {
  const names = (await listFolder(joinPath(dir, "v")).catch(() => [])).filter((e) => !e.dir).map((e) => e.name);
  const out: StoreManifest[] = [];
  for (const { name } of view<{ t: number; name: string }[]>("versions.files", { names })) {
    const v = await readJson<Version>(joinPath(dir, `v/${name}`)).catch(() => null);
    if (v && typeof v === "object" && v.man) out.push(v.man);
  }
  return out;
}

// Writes the version unless it repeats the newest, then prunes; true when written.
async function zvWrite(zid: string, version: Capture["version"]): Promise<boolean> {
  const dir = await zineFolder(zid);
  const old = await zvList(zid, true);
  const plan = view<{ write: boolean; prune?: number[] }>("versions.plan", {
    times: old.map((v) => v.t),
    newest: old[0]?.man ?? null,
    man: version.man,
    now: version.t,
  });
  if (!plan.write) return false;
  await makeFolder(joinPath(dir, "v"));
  await writeJson(joinPath(dir, `v/${version.t}.json`), version);
  for (const t of plan.prune ?? []) await removeInStore(joinPath(dir, `v/${t}.json`)).catch(() => undefined);
  return true;
}

/**
 * The version of the open zine with this key as it is now, its pictures
 * drawn unless `pictures` is false; null when none is taken (no lasting id
 * yet, no photos, a Filters version a moment ago) or the capture failed.
 */
export function captureVersion(key: string, why: VersionWhy, pictures = true): Capture | null {
  const index = indexOfKey(key);
  if (index < 0) return null;
  const k = versionState(key);
  try {
    const cap = view<Capture | null>("versions.capture", {
      zine: index,
      why,
      now: wallNow(),
      lastFx: k.lastFx,
      onDisk: [...stateOf(key).onDisk],
    });
    if (!cap) return null;
    if (pictures) cap.version.pics = sidePictures(index);
    if (why === "fx") k.lastFx = cap.version.t;
    return cap;
  } catch (e) {
    console.warn("version:", e);
    return null;
  }
}

/**
 * Writes a captured version after the ones before it: the written version,
 * or null when it repeated the newest or the writing failed (logged).
 */
export function writeVersion(key: string, cap: Capture): Promise<Version | null> {
  const k = versionState(key);
  const s = stateOf(key);
  k.jobs++;
  const job = k.queue.then(async () => {
    try {
      await writePhotos(await zineFolder(cap.zid), cap.write, cap.version.man.bank, s);
      const done = await zvWrite(cap.zid, cap.version);
      k.latest = done ? cap.version.t : (k.latest ?? cap.version.t);
      if (done) for (const fn of written) fn();
      return done ? cap.version : null;
    } catch (e) {
      console.warn("version:", e);
      return null;
    } finally {
      k.jobs--;
    }
  });
  k.queue = job;
  return job;
}

/**
 * Takes a version of the open zine with this key, for the reason given: the
 * written version, or null when none was taken. The zine is read at once;
 * callers about to change every sheet at once call it first and need not wait.
 */
export function zvTake(key: string, why: VersionWhy): Promise<Version | null> {
  const cap = captureVersion(key, why);
  return cap ? writeVersion(key, cap) : Promise.resolve(null);
}

/** Takes a version of the zine being edited before a big change ("fill", "fx"); nothing without one. */
export function versionBeforeBigChange(why: "fill" | "fx"): Promise<Version | null> {
  const t = tabsView();
  const key = t.zine === null || t.startPage ? undefined : t.zines[t.zine]?.key;
  return key ? zvTake(key, why) : Promise.resolve(null);
}
