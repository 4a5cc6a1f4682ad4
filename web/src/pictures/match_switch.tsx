// The Pictures area's switch (`amUI`): add every photo as it comes, or only
// the photos that share one look (setting `am`).
import { run } from "../api/actions";
import { settings } from "../api/settings";
import { Tx } from "../i18n/tx";

export function MatchSwitch() {
  const matching = settings.value.am === "st";
  const pick = (v: "all" | "st") => void run({ a: "settings.set", k: "am", v });
  return (
    <div class="match-switch">
      <div class="fill-choice" role="group">
        <button type="button" class={matching ? "" : "chosen"} aria-pressed={!matching} onClick={() => pick("all")}>
          {Tx("Add everything")}
        </button>
        <button type="button" class={matching ? "chosen" : ""} aria-pressed={matching} onClick={() => pick("st")}>
          {Tx("✦ Match one style")}
        </button>
      </div>
      <p class="muted">
        {matching
          ? Tx("Quirefold looks through them and keeps only the photos that share one look, so the zine feels cohesive.")
          : Tx("Every photo you drop or choose goes into Pictures.")}
      </p>
    </div>
  );
}
