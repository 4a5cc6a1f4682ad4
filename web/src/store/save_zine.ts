// One save of one zine (`zsSave`): the engine captures the manifest and the
// signature of the same moment, the photo files not yet on disk are written,
// then zine.json and card.json, each in one safe replace. A failure leaves
// the zine open with all its changes and the previous files whole; the
// clock tries again.
import { reasonOf } from "../editor/reason";
import { zineStore } from "../platform/exports";
import { Tx } from "../i18n/tx";
import { run } from "../api/actions";
import { checkpoint } from "../editor/gestures/sheet_input";
import { tabsView } from "../editor/zines";
import { keptFile } from "../pictures/kept_files";
import { cardPictures, type CardPlan } from "./card_pictures";
import { indexOfKey, openZines, saveRevision, stateOf, type SaveState } from "./save_state";
import { failureOver, sayFailure } from "./save_failures";
import { joinPath, writeFile, writeJson } from "./store_files";

interface Capture {
  zid: string;
  sig: string;
  manifest: { bank: { id: string; name: string }[] };
  write: { id: string; f: string; type: string }[];
  card: Record<string, unknown>;
  cardKey: string;
  cardPlan: CardPlan | null;
}

export const NO_STORE = "this window has no place to keep zines";

// A refusal of the engine's fails the save with its reason.
const refuse = (reason: string) => {
  throw new Error(reason);
};

function isCurrent(key: string): boolean {
  const t = tabsView();
  return t.zine !== null && t.zines[t.zine]?.key === key;
}

/** Writes the photo files a capture lists into the zine's p/, each once. */
export async function writePhotos(
  dir: string,
  write: Capture["write"],
  bank: Capture["manifest"]["bank"],
  s: SaveState,
): Promise<void> {
  for (const w of write) {
    const file = keptFile(w.id);
    const name = bank.find((p) => p.id === w.id)?.name ?? w.id;
    if (!file) throw new Error(Tx("the file of the photo {0} is not at hand", name));
    await writeFile(joinPath(dir, `p/${w.f}`), file);
    s.onDisk.add(w.f);
  }
}

async function toStore(key: string, s: SaveState): Promise<void> {
  s.pending = null;
  // The latest edit becomes part of the zine (and of its undo history) first.
  if (isCurrent(key)) checkpoint();
  const root = await zineStore();
  if (!root) throw new Error(Tx(NO_STORE));
  const index = indexOfKey(key);
  if (index < 0) return;
  const cap = await run<Capture>({ a: "store.capture", zine: index, onDisk: [...s.onDisk] }, refuse);
  if (!cap) return;
  const dir = joinPath(root.path, cap.zid);
  await writePhotos(dir, cap.write, cap.manifest.bank, s);
  s.stamps.set("zine.json", await writeJson(joinPath(dir, "zine.json"), cap.manifest, s.stamps.get("zine.json")));
  if (!s.card || s.card.key !== cap.cardKey) {
    // Only the current zine can be drawn; another keeps its last pictures until it is.
    if (isCurrent(key)) s.card = { key: cap.cardKey, ...cardPictures(cap.cardPlan) };
  }
  const card = { ...cap.card, th: s.card?.th ?? "", tc: s.card?.tc ?? "" };
  s.stamps.set("card.json", await writeJson(joinPath(dir, "card.json"), card, s.stamps.get("card.json")));
  // The signature of the captured state: a change made while writing still counts.
  const now = indexOfKey(key);
  if (now >= 0) await run({ a: "zine.saved", zine: now, sig: cap.sig }, refuse);
}

const afterSave = new Set<(key: string) => void>();

/** Runs `fn` with the zine's key after each successful save. */
export function afterEachSave(fn: (key: string) => void): void {
  afterSave.add(fn);
}

async function runSave(key: string, s: SaveState): Promise<boolean> {
  try {
    await toStore(key, s);
    s.failed = null;
    failureOver();
    for (const fn of afterSave) fn(key);
    return true;
  } catch (e) {
    console.warn("save:", e);
    const before = s.failed;
    s.failed = reasonOf(e);
    sayFailure(before, s.failed);
    return false;
  }
}

function stillNeeds(key: string): boolean {
  return openZines().find((z) => z.key === key)?.needs ?? false;
}

/**
 * Saves the zine now; true when saved. One save at a time per zine: while one
 * runs this waits for it, then saves again only if it succeeded and the zine
 * still needs it.
 */
export async function saveZine(key: string): Promise<boolean> {
  const s = stateOf(key);
  if (s.running) {
    if (!(await s.running)) return false;
    return stillNeeds(key) ? saveZine(key) : true;
  }
  const saving = runSave(key, s);
  s.running = saving;
  saveRevision.value++;
  const ok = await saving;
  s.running = null;
  saveRevision.value++;
  if (s.again) {
    s.again = false;
    if (ok && stillNeeds(key)) void saveZine(key);
  }
  return ok;
}
