// The way back after a reload of the page or a new launch of the window:
// the lasting ids of the open zines, the current one and whether the editor
// showed are remembered with every tick, and opened again from the store at
// start-up.
import { run } from "../api/actions";
import { tabsView } from "../editor/zines";
import { openFromStore } from "./open_from_store";
import { openZines } from "./save_state";

const KEY = "qzOpen";

interface Remembered {
  zids: string[];
  current: string | null;
  editing: boolean;
}

let last = "";
// Until the zines of the last run are back, the note must keep naming them.
let restored = false;

export function rememberOpen(): void {
  if (!restored) return;
  let r: Remembered;
  try {
    const zines = openZines();
    const t = tabsView();
    const cur = t.zine === null ? null : zines[t.zine];
    r = { zids: zines.map((z) => z.zid).filter(Boolean), current: cur?.zid || null, editing: !t.startPage && cur !== null };
  } catch {
    return;
  }
  const text = JSON.stringify(r);
  if (text === last) return;
  last = text;
  try {
    localStorage.setItem(KEY, text);
  } catch {
    // A full or refused store loses only this note; the next tick tries again.
  }
}

function remembered(): Remembered | null {
  try {
    const v = JSON.parse(localStorage.getItem(KEY) ?? "null") as Partial<Remembered> | null;
    if (!v || !Array.isArray(v.zids)) return null;
    return {
      zids: v.zids.filter((z): z is string => typeof z === "string"),
      current: typeof v.current === "string" ? v.current : null,
      editing: v.editing === true,
    };
  } catch {
    return null;
  }
}

/** Opens again the zines that were open; the one that was current becomes current. */
export async function reopenZines(): Promise<void> {
  try {
    await reopen();
  } finally {
    restored = true;
  }
}

async function reopen(): Promise<void> {
  const r = remembered();
  if (!r || r.zids.length === 0) return;
  // One that has gone from the store meanwhile is simply not there any more.
  for (const zid of r.zids) await openFromStore(zid, true);
  const zines = openZines();
  const i = zines.findIndex((z) => z.zid === r.current);
  if (i >= 0) await run({ a: "zine.switch", zine: i });
  await run({ a: "page.land", start: !(r.editing && i >= 0) });
}
