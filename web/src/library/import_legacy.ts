// Older projects saved as JSON (`zsLegacy`): read with their older forms,
// brought into the store once. The fingerprint is a digest of where the file
// is and what it holds, so the path itself is never kept; opening the same
// file again opens the zine brought in before.
import { run } from "../api/actions";
import { view } from "../api/engine";
import { busy } from "../editor/busy";
import { Tx } from "../i18n/tx";
import type { DiskFile } from "../platform/handles";
import { takeStoredPhoto } from "../pictures/intake";
import { openZines } from "../store/save_state";
import { saveZine } from "../store/save_zine";
import { readLibrary } from "./entries";
import { homeOpen } from "./library_actions";

/** A file to bring in: a browser File, or a host file read by range. */
export type ProjectFile = File | DiskFile;

interface LegacyPhoto {
  id?: unknown;
  name?: unknown;
  type?: unknown;
  data?: unknown;
}

const hex = (digest: ArrayBuffer) =>
  Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");

async function sha256(bytes: Uint8Array<ArrayBuffer>): Promise<string> {
  return hex(await crypto.subtle.digest("SHA-256", bytes));
}

/** The digest of the path (or name), a slash and the digest of the bytes; null where the page has no digest. */
async function fingerprintOf(where: string, bytes: Uint8Array<ArrayBuffer>): Promise<string | null> {
  if (!globalThis.crypto?.subtle) return null;
  return sha256(new TextEncoder().encode(where + "/" + (await sha256(bytes))));
}

/** The busy sign's name: the file's name less .zine.json or .json. */
export function shownName(name: string): string {
  return name.replace(/(\.zine)?\.json$/i, "");
}

/** The photos an older file carried inside it as data: URLs, as files by photo id. */
async function carriedPhotos(manifest: { bank?: unknown }): Promise<Map<string, File>> {
  const out = new Map<string, File>();
  if (!Array.isArray(manifest.bank)) return out;
  for (const p of manifest.bank as LegacyPhoto[]) {
    if (typeof p.id !== "string" || typeof p.data !== "string" || !p.data.startsWith("data:")) continue;
    const blob = await (await fetch(p.data)).blob();
    const type = typeof p.type === "string" && p.type ? p.type : blob.type || "image/jpeg";
    out.set(p.id, new File([blob], typeof p.name === "string" ? p.name : p.id, { type }));
  }
  return out;
}

/**
 * Loads a manifest as a new zine that has never been saved, with the photos
 * given, under a free name, and saves it into the store.
 */
export async function loadAsNewZine(manifest: Record<string, unknown>, photos: Map<string, File>): Promise<boolean> {
  const sizes = Object.fromEntries([...photos].map(([id, f]) => [id, { type: f.type, size: f.size }]));
  const before = openZines().length;
  const opened = await run({ a: "zine.open", manifest, photos: sizes }, (r) => {
    throw new Error(r);
  });
  if (!opened) return false;
  for (const [id, file] of photos) void takeStoredPhoto(id, file);
  const zines = openZines();
  const mine = zines[zines.length - 1];
  if (zines.length <= before || !mine) return false;
  const { live } = await readLibrary();
  const taken = [...live.map((l) => l.n), ...zines.filter((z) => z.key !== mine.key).map((z) => z.name)];
  const name = view<string>("store.freeName", { name: mine.name, taken });
  if (name !== mine.name) await run({ a: "zine.rename", name });
  return saveZine(mine.key);
}

const running = new Map<string, Promise<void>>();

/** `zsLegacy`: brings in an older JSON project, or opens the zine it became before. */
export async function zsLegacy(file: ProjectFile, path?: string): Promise<void> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const fingerprint = await fingerprintOf(path ?? file.name, bytes);
  const already = fingerprint ? running.get(fingerprint) : undefined;
  if (already) return already;
  const work = (async () => {
    const job = busy(Tx("Opening ") + shownName(file.name) + "…");
    try {
      if (fingerprint) {
        const { live } = await readLibrary();
        const stored = live.map((e) => ({ zid: e.zid, source: e.source ?? "" }));
        const hit = view<{ zid: string }[]>("library.import", { fingerprint, stored })[0];
        if (hit) {
          await homeOpen(hit.zid);
          return;
        }
      }
      let manifest: Record<string, unknown>;
      try {
        manifest = JSON.parse(new TextDecoder().decode(bytes)) as Record<string, unknown>;
      } catch {
        throw new Error(Tx("the file is not valid JSON"));
      }
      if (!manifest || typeof manifest !== "object" || Array.isArray(manifest)) throw new Error(Tx("the file is not a zine"));
      if (fingerprint) manifest.source = fingerprint;
      delete manifest.id;
      await loadAsNewZine(manifest, await carriedPhotos(manifest));
    } finally {
      job.end();
    }
  })();
  if (fingerprint) {
    running.set(fingerprint, work);
    void work.finally(() => running.delete(fingerprint)).catch(() => {});
  }
  return work;
}
