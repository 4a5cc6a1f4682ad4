// The save status in the top bar (`zsShow`): whether the zine being edited
// is kept, being written, waiting for its quiet period, or could not be
// saved, with the reason in the tooltip.
import { signal } from "@preact/signals";
import { useEffect } from "preact/hooks";
import { Tx } from "../i18n/tx";
import { startPageShown, tabsView } from "../editor/zines";
import { openZines, saveRevision, stateOf } from "./save_state";

const REFRESH_MS = 400;
const refresh = signal(0);

type State = "bad" | "run" | "pending" | "ok";

const TEXT: Record<State, string> = { bad: "Not saved", run: "Saving…", pending: "Save pending", ok: "Saved" };

export function SaveStatus() {
  void saveRevision.value;
  void refresh.value;
  useEffect(() => {
    const timer = window.setInterval(() => refresh.value++, REFRESH_MS);
    return () => window.clearInterval(timer);
  }, []);
  const t = tabsView();
  if (startPageShown(t) || t.zine === null) return null;
  const z = openZines()[t.zine];
  if (!z) return null;
  const s = stateOf(z.key);
  const state: State = s.failed ? "bad" : s.running ? "run" : z.needs ? "pending" : "ok";
  const title =
    state === "bad"
      ? Tx("Could not save: ") + s.failed + ". " + Tx("Quirefold tries again in a moment.")
      : Tx("Quirefold keeps this zine as you work.");
  return (
    <span class={`save-status ${state}`} title={title} role="status" data-state={state}>
      <span class="save-dot" aria-hidden="true" />
      {Tx(TEXT[state])}
    </span>
  );
}
