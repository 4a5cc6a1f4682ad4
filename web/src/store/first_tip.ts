// The store's one-time tip (`zsTip`): the first new zine started is told
// that zines keep themselves, and how one travels to another device.
import { run } from "../api/actions";
import { settings } from "../api/settings";
import { toast } from "../editor/toast";
import { Tx } from "../i18n/tx";
import { after } from "../platform/clock";

const TIP_AFTER_MS = 600;

export async function firstZineTip(): Promise<void> {
  if (settings.value.zst !== undefined && settings.value.zst !== null) return;
  if (!(await run({ a: "settings.set", k: "zst", v: 1 }))) return;
  after(TIP_AFTER_MS, () =>
    toast(Tx("Quirefold keeps your zines as you work. To move one to another device, use Export › Save .zine."), {
      label: Tx("Got it"),
      run: () => {},
    }),
  );
}
