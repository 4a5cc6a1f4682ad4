// Opening a .zine file (`zsImport`): its zine is copied into the store, or
// the copy already there is opened. The same file again, unchanged on both
// sides, opens the first copy; a file exported from a zine that has not
// changed since asks whether to open that zine or bring in another copy.
import { view, zineRead } from "../api/engine";
import { busy } from "../editor/busy";
import { askQuestion } from "../editor/question";
import { Tx } from "../i18n/tx";
import { indexOfKey, openZines } from "../store/save_state";
import { saveZine } from "../store/save_zine";
import { joinPath, readJson } from "../store/store_files";
import { zineStore } from "../platform/exports";
import { clock, readLibrary, type LibraryEntry } from "./entries";
import { loadAsNewZine, type ProjectFile } from "./import_legacy";
import { homeOpen } from "./library_actions";

interface Candidate {
  zid: string;
  open: boolean;
  byFingerprint: boolean;
}

interface FileManifest extends Record<string, unknown> {
  id?: string;
  name?: string;
  saved?: number;
  bank?: { id: string; name?: string; type?: string }[];
}

interface SameZine {
  title: string;
  message: string;
  cancel: string;
  copy: string;
  open: string;
}

// The kept zine's contents key as it stands: an open one saved first when it
// needs saving, a closed one from its zine.json. Any failure counts as
// different.
async function keptContents(c: Candidate): Promise<string> {
  try {
    if (c.open) {
      const z = openZines().find((o) => o.zid === c.zid);
      if (!z) return "";
      if (z.needs && !(await saveZine(z.key))) return "";
      return view<string>("library.contents", { zine: indexOfKey(z.key) });
    }
    const root = await zineStore();
    if (!root) return "";
    return view<string>("library.contents", { manifest: await readJson(joinPath(root.path, `${c.zid}/zine.json`)) });
  } catch {
    return "";
  }
}

// When the kept zine was last saved: its card's time (an open zine that was
// never saved: now).
function keptTime(c: Candidate, live: LibraryEntry[]): number | null {
  const m = live.find((e) => e.zid === c.zid)?.m;
  return m ?? (c.open ? Date.now() : null);
}

/** `zsImport`: brings in a .zine file; the file is only read. */
export async function zsImport(file: ProjectFile, path?: string): Promise<void> {
  const fingerprint = view<string>("library.fingerprint", {
    path: path ?? file.name,
    size: file.size,
    mtime: Math.round(file.lastModified),
  });
  const stem = file.name.replace(/\.zine$/i, "");
  const job = busy(Tx("Opening ") + stem + "…");
  try {
    const read = zineRead(new Uint8Array(await file.arrayBuffer()), true);
    const manifest = read.manifest as FileManifest;
    const { live } = await readLibrary();
    const stored = live.map((e) => ({ zid: e.zid, source: e.source ?? "" }));
    const candidates = view<Candidate[]>("library.import", { fingerprint, id: manifest.id ?? "", stored });
    const contents = view<string>("library.contents", { manifest });
    let hit: Candidate | undefined;
    for (const c of candidates) {
      if ((await keptContents(c)) === contents) {
        hit = c;
        break;
      }
    }
    if (hit?.byFingerprint) {
      await homeOpen(hit.zid);
      return;
    }
    if (hit) {
      const q = view<SameZine>("library.sameZine", {
        name: manifest.name ?? "",
        fileTime: typeof manifest.saved === "number" ? manifest.saved : Math.round(file.lastModified),
        zineTime: keptTime(hit, live),
        tz: clock().tz,
      });
      job.end();
      const choice = await askQuestion<"cancel" | "copy" | "open">({
        title: q.title,
        msg: q.message,
        cancel: "cancel",
        buttons: [
          { label: q.cancel, value: "cancel", kind: "dg" },
          { label: q.copy, value: "copy" },
          { label: q.open, value: "open", kind: "p" },
        ],
      });
      if (choice === "cancel") return;
      if (choice === "open") {
        await homeOpen(hit.zid);
        return;
      }
    }
    const copyJob = busy(Tx("Opening ") + (manifest.name || stem) + "…");
    try {
      const photos = new Map<string, File>();
      (manifest.bank ?? []).forEach((p, i) => {
        const bytes = read.photos[i];
        if (bytes) photos.set(p.id, new File([bytes], p.name ?? p.id, { type: p.type || "image/jpeg" }));
      });
      const copy: FileManifest = { ...manifest, source: fingerprint };
      delete copy.id;
      await loadAsNewZine(copy, photos);
    } finally {
      copyJob.end();
    }
  } finally {
    job.end();
  }
}
