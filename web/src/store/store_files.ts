// The store's files, through the host's file commands: every write is a
// whole-file replace, and one that carries the stamp of the file as last
// seen is refused when someone else has changed the file since.
import { Tx } from "../i18n/tx";
import { joinPath, stampOf, type Entry, type Stat } from "../platform/handles";
import { qz, qzRaw } from "../platform/qz";

export const CHANGED_ELSEWHERE = "QZ_FILE_CHANGED";

/** The file's stamp (size and modification time), for the next write to check against. */
export async function stampOfFile(path: string): Promise<string> {
  return stampOf(await qz<Stat>("qz_stat", { path }));
}

/**
 * Writes the whole file in one safe replace and answers its new stamp. With
 * `expected`, the host refuses (and writes nothing) when the file on disk is
 * no longer the one that stamp describes.
 */
export async function writeFile(path: string, bytes: Blob | Uint8Array<ArrayBuffer>, expected?: string): Promise<string> {
  const headers: Record<string, string> = { "x-path": encodeURIComponent(path) };
  if (expected !== undefined) headers["x-expected-stamp"] = expected;
  try {
    await qzRaw("qz_write", bytes, headers);
  } catch (e) {
    if (e instanceof Error && e.message.trim() === CHANGED_ELSEWHERE) {
      const refused = new Error(Tx("this zine was changed in another window or on disk"));
      refused.name = CHANGED_ELSEWHERE;
      throw refused;
    }
    throw e;
  }
  return stampOfFile(path);
}

export function writeJson(path: string, value: unknown, expected?: string): Promise<string> {
  return writeFile(path, new TextEncoder().encode(JSON.stringify(value)), expected);
}

export async function readBytes(path: string): Promise<ArrayBuffer> {
  const got = await qz<ArrayBuffer | number[]>("qz_read", { path });
  return Array.isArray(got) ? new Uint8Array(got).buffer : got;
}

export async function readJson<T = unknown>(path: string): Promise<T> {
  return JSON.parse(new TextDecoder().decode(await readBytes(path))) as T;
}

/** A folder's entries (names beginning with "." are never listed). */
export function listFolder(path: string): Promise<Entry[]> {
  return qz<Entry[]>("qz_list", { path });
}

export async function makeFolder(path: string): Promise<void> {
  await qz("qz_mkdir", { path });
}

/** Removes a file or a folder with everything in it; the host allows it only inside the store. */
export async function removeInStore(path: string): Promise<void> {
  await qz("qz_store_rm", { path });
}

export { joinPath };
