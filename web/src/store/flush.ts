// Saving before leaving (`zsFlush`): before quitting, closing a zine or the
// window, updating or restarting, every listed zine that needs it is saved
// at once; only when a save failed is the user asked whether to go anyway.
import { busy } from "../editor/busy";
import { checkpoint } from "../editor/gestures/sheet_input";
import { Tx } from "../i18n/tx";
import { askQuestion } from "../editor/question";
import { openZines, stateOf } from "./save_state";
import { saveZine } from "./save_zine";

/** `keys`: the zines' keys (null: every open zine); `what`: "Quit", "Close", "Restart" or "Update". */
export async function flush(keys: string[] | null, what = "Quit"): Promise<boolean> {
  checkpoint();
  const zines = openZines().filter(
    (z) => (keys === null || keys.includes(z.key)) && (z.needs || stateOf(z.key).running !== null),
  );
  if (zines.length === 0) return true;
  const job = busy(Tx("Saving…"), true);
  let results: boolean[];
  try {
    results = await Promise.all(zines.map((z) => saveZine(z.key)));
  } finally {
    job.end();
  }
  const failed = zines.filter((_, i) => !results[i]);
  if (failed.length === 0) return true;
  const title =
    failed.length === 1
      ? Tx("“{0}” could not be saved", failed[0].name)
      : Tx("{0} zines could not be saved", String(failed.length));
  const msg = (stateOf(failed[0].key).failed ?? "") + "\n\n" + Tx("Its latest changes would be lost.");
  return askQuestion<boolean>({
    title,
    msg,
    buttons: [
      { label: Tx("{0} anyway", Tx(what)), value: true, kind: "dg" },
      { label: Tx("Cancel"), value: false, kind: "p" },
    ],
    cancel: false,
  });
}
