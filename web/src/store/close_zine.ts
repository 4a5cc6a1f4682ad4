// Closing a zine's tab (`zsClose`): a zine the user put nothing into leaves
// no folder behind; any other is saved first, and stays open when its save
// failed and the user keeps it.
import { zineStore } from "../platform/exports";
import { flush } from "./flush";
import { openZines, stateOf } from "./save_state";
import { joinPath, removeInStore } from "./store_files";

/** Whether the tab of the zine with this key may close. */
export async function closeZine(key: string): Promise<boolean> {
  const z = openZines().find((o) => o.key === key);
  if (!z) return true;
  if (!z.empty) return flush([key], "Close");
  const s = stateOf(key);
  if (s.running) await s.running;
  const zid = openZines().find((o) => o.key === key)?.zid;
  const root = await zineStore();
  if (zid && root) {
    try {
      await removeInStore(joinPath(root.path, zid));
    } catch (e) {
      console.warn("close:", e);
    }
  }
  return true;
}
