// A store that cannot be written is said in the error banner with the
// system's own reason, once for each new reason; once every open zine has
// saved again the banner goes.
import { clearBanner, showBanner } from "../editor/error_banner";
import { Tx } from "../i18n/tx";
import { anyFailed } from "./save_state";

let bannerText: string | null = null;

/** `before`: the zine's previous failure, so that a retry failing the same way says nothing new. */
export function sayFailure(before: string | null, message: string): void {
  if (before === message) return;
  bannerText = Tx("Could not save: ") + message + ". " + Tx("Quirefold tries again in a moment.");
  showBanner(bannerText);
}

export function failureOver(): void {
  if (bannerText && !anyFailed()) {
    clearBanner(bannerText);
    bannerText = null;
  }
}
