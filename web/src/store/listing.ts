// Listing the store (`zsList`): one library entry per zine folder, from its
// card, which is read again only when its size or time changed. Zines deleted
// 30 days ago go for good here, unless open.
import { view } from "../api/engine";
import { zineStore } from "../platform/exports";
import { openZines } from "./save_state";
import { joinPath, listFolder, readJson, removeInStore, stampOfFile } from "./store_files";

export interface LibraryEntry {
  zid: string;
  deleted: number | null;
  source: string | null;
  n: string;
  fn: string;
  m: number;
  t: string;
  tc: string;
  inf: Record<string, unknown>;
  src: "z";
}

interface Listing {
  live: LibraryEntry[];
  deleted: LibraryEntry[];
  purge: string[];
}

const cards = new Map<string, { stamp: string; card: unknown }>();

/** The name the last listing read for this zine. */
export function cachedName(zid: string): string | undefined {
  const c = cards.get(zid)?.card as { n?: unknown } | undefined;
  return typeof c?.n === "string" ? c.n : undefined;
}

async function cardOf(dir: string, name: string): Promise<unknown> {
  const path = joinPath(dir, `${name}/card.json`);
  try {
    const stamp = await stampOfFile(path);
    const hit = cards.get(name);
    if (hit && hit.stamp === stamp) return hit.card;
    const card = await readJson(path);
    cards.set(name, { stamp, card });
    return card;
  } catch {
    cards.delete(name);
    return null; // a folder without a readable card is not a zine to list
  }
}

/** The live zines, or those in Recently deleted; not sorted. */
export async function listStore(deleted = false): Promise<LibraryEntry[]> {
  const root = await zineStore();
  if (!root) return [];
  const folders = (await listFolder(root.path)).filter((e) => e.dir);
  const seen = new Set(folders.map((f) => f.name));
  for (const name of cards.keys()) if (!seen.has(name)) cards.delete(name);
  const withCards = [];
  for (const f of folders) withCards.push({ name: f.name, card: await cardOf(root.path, f.name) });
  const open = openZines()
    .map((z) => z.zid)
    .filter(Boolean);
  const l = view<Listing>("store.list", { folders: withCards, now: Date.now(), open });
  for (const name of l.purge) {
    // Read again from disk: a zine restored meanwhile in another window stays.
    try {
      const fresh = await readJson<{ deleted?: unknown }>(joinPath(root.path, `${name}/card.json`));
      const before = withCards.find((f) => f.name === name)?.card as { deleted?: unknown } | null;
      if (fresh?.deleted === before?.deleted) await removeInStore(joinPath(root.path, name));
      cards.delete(name);
    } catch (e) {
      console.warn("purge:", e);
    }
  }
  return deleted ? l.deleted : l.live;
}
