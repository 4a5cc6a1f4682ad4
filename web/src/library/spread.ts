// The spread last worked on, for the start page's lead card: the page that
// was in view and a small picture of its spread, kept in the persistent
// object store so that the next launch finds it. The shelf never reopens a
// zine to draw itself; this is the one picture it draws of its own.
import { view } from "../api/engine";
import { storeGet, storeSet } from "../editor/object_store";
import { jpegUrl, painted } from "./painted";

export interface RememberedSpread {
  /** The zine's lasting id. */
  key: string;
  /** The page in view, from 1. */
  n: number;
  /** One or two JPEG data URLs: the page alone, or the two pages of its spread. */
  images: string[];
  time: number;
}

interface SpreadPlan {
  key: string;
  n: number;
  px: number;
  pages: { sheet: number; side: number; panel: number; number: number; w: number; h: number }[];
}

const KEY = "homeSpread";
const QUALITY = 0.84;

// undefined until read from the object store once.
let last: RememberedSpread | null | undefined;

/** The remembered spread: from memory, else from the object store. */
export async function lastSpread(): Promise<RememberedSpread | null> {
  if (last === undefined) {
    const kept = await storeGet<RememberedSpread>(KEY);
    if (last === undefined) last = kept && typeof kept.key === "string" ? kept : null;
  }
  return last;
}

function pagePicture(page: SpreadPlan["pages"][number], px: number): Promise<string> {
  const request = { what: "page", sheet: page.sheet, side: page.side, panel: page.panel, px, fast: true, screen: true };
  return jpegUrl(painted(page.w, page.h, request), QUALITY);
}

/**
 * Remembers the page in view of the zine being edited (`visible`: the page
 * nearest the middle of a page view) with its spread drawn small. A zine that
 * is not kept yet is not remembered; a drawing that fails keeps the spread
 * remembered before.
 */
export async function rememberSpread(visible?: number): Promise<void> {
  try {
    const plan = view<SpreadPlan | null>("library.spread", visible === undefined ? {} : { visible });
    if (!plan) return;
    const images = await Promise.all(plan.pages.map((p) => pagePicture(p, plan.px)));
    last = { key: plan.key, n: plan.n, images, time: Date.now() };
    await storeSet(KEY, last);
  } catch (e) {
    console.warn("remembering the spread:", e);
  }
}

/** Forgets the remembered spread when it is that zine's (it went to Recently deleted). */
export async function forgetSpread(zid: string): Promise<void> {
  const s = await lastSpread();
  if (!s || s.key !== zid) return;
  last = null;
  await storeSet(KEY, null);
}
