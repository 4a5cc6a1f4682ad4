// Where finished exports go, and the host's other small services: the
// store's folder, showing a file in the file manager, picking media, the
// system's language and the program's version.
import { settings } from "../api/settings";
import { Tx } from "../i18n/tx";
import { baseName, DirH, DiskFile, FileH, joinPath } from "./handles";
import { showSaveFilePicker } from "./panels";
import { qz } from "./qz";

/** The export folder: the chosen one, else the user's Downloads folder. */
export async function exportDir(): Promise<string> {
  const chosen = settings.value.exd;
  if (typeof chosen === "string" && chosen !== "") return chosen;
  return qz<string>("qz_downloads_dir");
}

async function exists(path: string): Promise<boolean> {
  try {
    await qz("qz_stat", { path });
    return true;
  } catch {
    return false;
  }
}

/** The name itself when nothing is there, else "stem 2.ext", "stem 3.ext", … */
export async function freeName(folder: string, name: string): Promise<string> {
  const dot = name.lastIndexOf(".");
  const stem = dot > 0 ? name.slice(0, dot) : name;
  const ext = dot > 0 ? name.slice(dot) : "";
  let path = joinPath(folder, name);
  for (let k = 2; await exists(path); k++) path = joinPath(folder, `${stem} ${k}${ext}`);
  return path;
}

export interface Saved {
  /** The toast's message. */
  m: string;
  path: string;
}

function pickerType(name: string, type: string) {
  if (name.endsWith(".zine")) return { description: Tx("Quirefold project"), accept: { [type]: [".zine"] } };
  return { description: Tx("PDF document"), accept: { "application/pdf": [".pdf"] } };
}

/** Saves a finished export into the export folder, or where the user says when asked to ask; null when cancelled. */
export async function saveBlob(blob: Blob, name: string): Promise<Saved | null> {
  const folder = await exportDir();
  let handle: FileH;
  if (settings.value.exa === true) {
    try {
      handle = await showSaveFilePicker({
        suggestedName: name,
        startIn: { kind: "directory", path: folder },
        types: [pickerType(name, blob.type)],
      });
    } catch (e) {
      if ((e as Error)?.name === "AbortError") return null;
      throw e;
    }
  } else {
    handle = new FileH(await freeName(folder, name));
  }
  const w = await handle.createWritable();
  await w.write(blob);
  await w.close();
  const where = handle.path.slice(0, handle.path.length - handle.name.length);
  return { m: Tx("Saved ") + handle.name + Tx(" to ") + baseName(where), path: handle.path };
}

export async function reveal(path: string): Promise<void> {
  await qz("qz_reveal", { path });
}

let store: Promise<DirH | null> | null = null;

/** The zine store's root folder, asked once; null when the host cannot give it. */
export function zineStore(): Promise<DirH | null> {
  if (!store) {
    store = qz<string>("qz_store_dir").then(
      (p) => new DirH(p),
      (e: unknown) => {
        console.warn("qz_store_dir:", e);
        return null;
      },
    );
  }
  return store;
}

interface MediaRecord {
  path: string;
  size: number;
  mtime: number;
  rel?: string;
}

// Serve mode has no media picker. Once the host has failed to show one it is
// not asked again while it runs (its token names the run), not even after a
// reload, so the page's own choosers stand in from the first click.
const NO_PICKER = "qzNoPicker";
const hostRun = () => window.__QZ_TOKEN__ ?? "";

/** Whether this run of the host is known to have no media picker that works. */
export function noMediaPicker(): boolean {
  try {
    return sessionStorage.getItem(NO_PICKER) === hostRun();
  } catch {
    return false;
  }
}

function rememberNoPicker(): void {
  try {
    sessionStorage.setItem(NO_PICKER, hostRun());
  } catch {
    // Not kept: the next page asks once again.
  }
}

/** Photos and folders chosen in the media picker, one disk file each; null when cancelled. */
export async function pickMedia(): Promise<DiskFile[] | null> {
  let got: MediaRecord[] | null;
  try {
    got = await qz<MediaRecord[] | null>("qz_pick_media");
  } catch (e) {
    rememberNoPicker();
    throw e;
  }
  if (!Array.isArray(got)) return null;
  return got.map((r) => {
    const f = new DiskFile(r.path, r.size, r.mtime);
    if (typeof r.rel === "string" && r.rel.includes("/")) f.webkitRelativePath = r.rel;
    return f;
  });
}

/** Sets the language the program starts in next time; null follows the system again. */
export async function osLang(lang: string | null): Promise<unknown> {
  return qz("qz_os_lang", { lang });
}

let versionAsked: Promise<string> | null = null;

export function version(): Promise<string> {
  versionAsked ??= qz<string>("qz_version").then(String, () => "");
  return versionAsked;
}
