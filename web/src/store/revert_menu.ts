// File › Revert To (`zvMenu`): the newest five versions of the zine being
// edited, sent to the host's bar and kept for the page's own bar; a pick
// from it asks, then restores (`zvMenuPick`).
import { signal } from "@preact/signals";
import { ask } from "../editor/question";
import { tabsView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { clock } from "../library/entries";
import { after, cancel } from "../platform/clock";
import { qz } from "../platform/qz";
import { view } from "../api/engine";
import { openZines } from "./save_state";
import { zvRestore, versionWords } from "./restore_version";
import { zvList, type Version } from "./versions";

const LISTED = 5;
const WAIT_MS = 300;

/** What Revert To shows: [id, label] pairs, and whether a zine is being edited. */
export const revertTo = signal<{ items: [string, string][]; on: boolean }>({ items: [], on: false });

// The versions behind the listed ids, and whose they are.
let listed: { key: string; zid: string; versions: Version[] } | null = null;
let waiting: number | null = null;

function current(): { key: string; zid: string } | null {
  const t = tabsView();
  if (t.zine === null || t.startPage) return null;
  const z = openZines()[t.zine];
  return z ? { key: z.key, zid: z.zid } : null;
}

async function refresh(): Promise<void> {
  const z = current();
  const versions = z?.zid ? (await zvList(z.zid)).slice(0, LISTED) : [];
  const c = clock();
  const words = view<{ menu: string }[]>("versions.words", { versions, now: c.now, tz: c.tz });
  const items = versions.map((_, i) => [`rv:${i}`, words[i].menu] as [string, string]);
  listed = z ? { ...z, versions } : null;
  revertTo.value = { items, on: z !== null };
  await qz("qz_revert_menu", { items, on: z !== null });
}

/** Brings Revert To up to date, once the calls have paused for a moment. */
export function zvMenu(): void {
  cancel(waiting);
  waiting = after(WAIT_MS, () => {
    waiting = null;
    refresh().catch((e: unknown) => console.warn("revert menu:", e));
  });
}

/** A pick from Revert To ("rv:" and the place in the list): asks, then restores. */
export async function zvMenuPick(id: string): Promise<void> {
  const at = Number(id.slice(3));
  const l = listed;
  const v = l?.versions[at];
  if (!l || !v) return;
  const yes = await ask({
    title: Tx(
      "Go back to the version from {0}? The zine as it is now is kept as a version too.",
      versionWords(v).dayTime,
    ),
    button: Tx("Restore"),
  });
  if (yes) await zvRestore(l.key, l.zid, v);
}
