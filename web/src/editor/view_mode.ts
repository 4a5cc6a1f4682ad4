// Which view the editor shows: each sheet as it prints ("sheet"), the pages
// upright as spreads ("spr") or four across ("all"). Kept in the settings
// (`mv`), so the editor opens again the way it was left.
import { computed } from "@preact/signals";
import { run } from "../api/actions";
import { settings } from "../api/settings";

export type ViewMode = "sheet" | "spr" | "all";

export const viewMode = computed<ViewMode>(() => {
  const v = settings.value.mv;
  return v === "spr" || v === "all" ? v : "sheet";
});

/** Whether a page view (not the Sheet view) shows. */
export function pageViewShown(): boolean {
  return viewMode.value !== "sheet";
}

// Called with the new view once it is stored, by the parts that must let go
// of what they showed (the sheet tool's marks, the page under the pointer)
// or bring the right place into view.
const followers = new Set<(v: ViewMode) => void>();

export function onViewChange(fn: (v: ViewMode) => void): () => void {
  followers.add(fn);
  return () => followers.delete(fn);
}

/** `setView`: an undo checkpoint, the choice stored, then every follower told. */
export async function setView(v: ViewMode, checkpoint: () => void): Promise<void> {
  if (v === viewMode.value) return;
  checkpoint();
  await run({ a: "settings.set", k: "mv", v });
  for (const fn of followers) fn(v);
}
