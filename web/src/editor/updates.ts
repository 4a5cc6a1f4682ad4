// Updates: builds from the system's packages are updated with the rest of
// the system, so the host then answers "packages" and nothing is fetched.
// Other builds ask the host, which checks the release's signature before
// it installs anything; the page only asks the user and follows along.
import { run } from "../api/actions";
import { settings } from "../api/settings";
import { Tx } from "../i18n/tx";
import * as clock from "../platform/clock";
import { saveFirst } from "../platform/leaving";
import { qz } from "../platform/qz";
import { askQuestion, alertMessage } from "./question";
import { toast } from "./toast";

interface Check {
  state: "packages" | "none" | "available";
  version?: string;
  currentVersion?: string;
  body?: string;
}

let checking = false;

function noteCheckTime(): void {
  void run({ a: "settings.set", k: "upt", v: Date.now() }, (reason) => console.warn("upt:", reason));
}

async function install(): Promise<void> {
  if (!(await saveFirst(null, "Update"))) return;
  toast(Tx("Downloading update…"));
  await qz("qz_update_install");
  toast(Tx("Installing update…"));
  await qz("qz_relaunch");
}

/** Looks for a newer release; `manual` when the user asked, so that every outcome is said. */
export async function update(manual: boolean): Promise<void> {
  if (checking) return;
  checking = true;
  try {
    if (manual) toast(Tx("Checking for updates…"));
    const r = await qz<Check>("qz_update_check");
    noteCheckTime();
    if (r.state === "packages") {
      if (manual) toast(Tx("Quirefold is updated with your system's packages."));
      return;
    }
    const current = r.currentVersion ?? "";
    if (r.state !== "available" || !r.version) {
      if (manual) toast(Tx("You have the latest version ({0})", current));
      return;
    }
    const notes = (r.body ?? "").trim();
    const go = await askQuestion({
      title: Tx("Quirefold {0} is available", r.version),
      msg: Tx("You have {0}.", current) + (notes ? "\n\n" + notes : "") + "\n\n" + Tx("Quirefold restarts after the update."),
      cancel: false,
      buttons: [
        { label: Tx("Later"), value: false },
        { label: Tx("Install and restart"), value: true, kind: "p" },
      ],
    });
    if (go) await install();
  } catch (e) {
    if (manual) await alertMessage(Tx("Could not check for updates: ") + ((e as Error)?.message ?? String(e)));
    else console.warn("update check:", e);
  } finally {
    checking = false;
  }
}

let watching = false;

/** The quiet check a moment after start-up, unless the user turned it off. */
export function watchUpdates(): void {
  if (watching) return;
  watching = true;
  clock.after(2500, () => {
    if (settings.value.upa !== false) void update(false);
  });
}
