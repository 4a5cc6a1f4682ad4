// The zine store comes up: it answers the platform's save-first question,
// starts the auto-save clock and opens again the zines
// that were open when the page was last left.
import { toast } from "../editor/toast";
import { tabsView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { setSaveFirst } from "../platform/leaving";
import { closeZine } from "./close_zine";
import { flush } from "./flush";
import { listStore } from "./listing";
import { openFromStore } from "./open_from_store";
import { rememberOpen, reopenZines } from "./reopen";
import { startClock, tick, unsaved } from "./save_clock";
import { effect } from "@preact/signals";
import { openZines, saveRevision, stateOf } from "./save_state";
import { saveZine } from "./save_zine";

/** File › Save (`zsNow`): the current zine now, whatever the clock says. */
export async function saveNow(): Promise<void> {
  const t = tabsView();
  const z = t.zine === null ? undefined : openZines()[t.zine];
  if (z && (await saveZine(z.key))) toast(Tx("Saved"));
}

export function startStore(): Promise<void> {
  setSaveFirst((list, what) => flush(list ? list.map(String) : null, what));
  startClock(rememberOpen);
  // The note of open zines is also brought up to date when a save ends and
  // as the page goes, so that a reload right after a save finds the zine.
  effect(() => {
    void saveRevision.value;
    rememberOpen();
  });
  window.addEventListener("pagehide", rememberOpen);
  if (window.__QZ_TESTING__ === true) {
    // The end-to-end tests see into the store and drive it.
    window.__QZ_STORE__ = {
      tick,
      open: openFromStore,
      list: listStore,
      close: closeZine,
      failed: () => openZines().map((z) => stateOf(z.key).failed),
      idle: () => !unsaved(),
      saving: () => openZines().some((z) => stateOf(z.key).running !== null),
    };
  }
  return reopenZines();
}

declare global {
  interface Window {
    __QZ_STORE__?: Record<string, unknown>;
  }
}
