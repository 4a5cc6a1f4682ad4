// When versions are taken by themselves: on opening a zine (`zvOpened`), and
// every 30 minutes of editing, told after each save (`zvTick`). A watch
// keeps File › Revert To on the zine being edited and its latest version.
import { view } from "../api/engine";
import { photosPending } from "../editor/photo_images";
import { after, wallNow } from "../platform/clock";
import { afterEachOpen } from "./open_from_store";
import { indexOfKey, openZines } from "./save_state";
import { afterEachSave } from "./save_zine";
import { zvMenu } from "./revert_menu";
import { captureVersion, onVersionWritten, sidePictures, versionState, writeVersion, zvList, zvTake } from "./versions";
import { tabsView } from "../editor/zines";

const POLL_MS = 250;
const POLLS = 80;
const WATCH_MS = 1000;

const sleep = (ms: number) => new Promise<void>((r) => after(ms, r));

/**
 * The opening version: the zine as it was opened, with its pictures once its
 * photo previews are ready (at most 20 s later), or none if it changed meanwhile.
 */
async function zvOpened(key: string): Promise<void> {
  const cap = captureVersion(key, "open", false);
  if (!cap) return;
  const sig = () => openZines().find((z) => z.key === key)?.sig;
  const opened = sig();
  for (let i = 0; i < POLLS && photosPending(); i++) {
    await sleep(POLL_MS);
    if (indexOfKey(key) < 0) return;
  }
  if (sig() === opened) cap.version.pics = sidePictures(indexOfKey(key));
  await writeVersion(key, cap);
}

/** After a successful save: a version when the latest one is 30 minutes old. */
async function zvTick(key: string): Promise<void> {
  const k = versionState(key);
  if (k.jobs > 0) return;
  if (k.latest === null) {
    const z = openZines().find((o) => o.key === key);
    if (!z?.zid) return;
    k.jobs++;
    try {
      k.latest = (await zvList(z.zid))[0]?.t ?? wallNow();
    } finally {
      k.jobs--;
    }
  }
  if (view<boolean>("versions.due", { latest: k.latest, now: wallNow() })) await zvTake(key, "auto");
}

/** Watches the zine being edited and its latest version, refreshing Revert To when either changes. */
export function startVersions(): void {
  onVersionWritten(zvMenu);
  afterEachSave((key) => void zvTick(key));
  afterEachOpen((key) => void zvOpened(key));
  let seen = "";
  const watch = () => {
    try {
      const t = tabsView();
      const z = t.zine === null || t.startPage ? null : openZines()[t.zine];
      const now = z ? `${z.key}|${z.zid}|${versionState(z.key).latest ?? ""}` : "";
      if (now !== seen) {
        seen = now;
        zvMenu();
      }
    } catch {
      // The engine is not there yet.
    }
    after(WATCH_MS, watch);
  };
  after(WATCH_MS, watch);
}
