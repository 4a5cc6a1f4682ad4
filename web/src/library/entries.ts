// The library as the lists show it: the store's live zines and those in
// Recently deleted, listed again after every store change, every 3 s, and
// when the window comes back into view. Listing is cheap: the store reads a
// card again only when it changed.
import { signal } from "@preact/signals";
import { listStore, type LibraryEntry } from "../store/listing";

export type { LibraryEntry };

export interface Library {
  live: LibraryEntry[];
  deleted: LibraryEntry[];
}

/** Raised to make whichever list shows fill itself again (`pjRefresh`). */
export const libraryRevision = signal(0);

export function pjRefresh(): void {
  libraryRevision.value++;
}

const REFRESH_MS = 3000;

/** Refreshes the lists on their clock and when the window is seen again. */
export function watchLibrary(): void {
  window.setInterval(() => {
    if (document.visibilityState === "visible") pjRefresh();
  }, REFRESH_MS);
  window.addEventListener("focus", pjRefresh);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible") pjRefresh();
  });
}

/** Both lists; a listing that fails leaves them empty rather than saying so. */
export async function readLibrary(): Promise<Library> {
  try {
    const live = await listStore(false);
    const deleted = await listStore(true);
    return { live, deleted };
  } catch (e) {
    console.warn("listing the library:", e);
    return { live: [], deleted: [] };
  }
}

/** The entry as the engine's list views take it: whether there are pictures, not the pictures. */
export function slim(e: LibraryEntry): Record<string, unknown> {
  return { ...e, t: e.t !== "", tc: e.tc !== "" };
}

/** What the list views need besides the entries: the time and the local offset from UTC. */
export function clock(): { now: number; tz: number } {
  const t = Date.now();
  return { now: t, tz: -new Date(t).getTimezoneOffset() };
}
