// The browser's file pickers, answered by the host's own open and save
// panels. The next panel starts where the last chosen file was.
import { Tx } from "../i18n/tx";
import { DirH, FileH, folderOf } from "./handles";
import { qz } from "./qz";

export interface PickerType {
  description?: string;
  accept?: Record<string, string | string[]>;
}

export interface PickerOptions {
  types?: PickerType[];
  suggestedName?: string;
  multiple?: boolean;
  startIn?: { kind?: string; path?: string } | string;
}

export interface Filter {
  name: string;
  extensions: string[];
}

let lastFolder: string | null = null;

export function filtersOf(types: PickerType[] | undefined): Filter[] {
  const out: Filter[] = [];
  for (const t of types ?? []) {
    const extensions: string[] = [];
    for (const list of Object.values(t.accept ?? {})) {
      for (const ext of Array.isArray(list) ? list : [list]) {
        const bare = String(ext).replace(/^\./, "");
        if (bare && !extensions.includes(bare)) extensions.push(bare);
      }
    }
    if (extensions.length > 0) out.push({ name: t.description || Tx("Files"), extensions });
  }
  return out;
}

function startFolder(o: PickerOptions | undefined): string | null {
  const s = o?.startIn;
  if (s && typeof s === "object" && typeof s.path === "string") return s.kind === "file" ? folderOf(s.path) : s.path;
  return lastFolder;
}

export function aborted(): Error {
  const e = new Error(Tx("The user aborted a request."));
  e.name = "AbortError";
  return e;
}

/** The chosen name with the first filter's extension added when it has none of that filter's. */
export function withExtension(path: string, filters: Filter[]): string {
  const first = filters[0];
  if (!first) return path;
  const lower = path.toLowerCase();
  if (first.extensions.some((e) => lower.endsWith("." + e.toLowerCase()))) return path;
  return `${path}.${first.extensions[0]}`;
}

export async function showSaveFilePicker(o?: PickerOptions): Promise<FileH> {
  const filters = filtersOf(o?.types);
  const start = startFolder(o);
  const name = o?.suggestedName || Tx("Untitled");
  const chosen = await qz<string | null>("qz_save_panel", {
    defaultPath: start ? `${start.replace(/\/+$/, "")}/${name}` : name,
    filters,
  });
  if (typeof chosen !== "string" || chosen === "") throw aborted();
  const path = withExtension(chosen, filters);
  lastFolder = folderOf(path);
  return new FileH(path);
}

export async function showOpenFilePicker(o?: PickerOptions): Promise<FileH[]> {
  const chosen = await qz<string | string[] | null>("qz_open_panel", {
    multiple: !!o?.multiple,
    directory: false,
    defaultPath: startFolder(o),
    filters: filtersOf(o?.types),
  });
  const paths = (Array.isArray(chosen) ? chosen : chosen ? [chosen] : []).filter((p) => typeof p === "string" && p);
  if (paths.length === 0) throw aborted();
  lastFolder = folderOf(paths[0]);
  return paths.map((p) => new FileH(p));
}

export async function showDirectoryPicker(o?: PickerOptions): Promise<DirH> {
  const chosen = await qz<string | string[] | null>("qz_open_panel", {
    multiple: false,
    directory: true,
    defaultPath: startFolder(o),
    filters: [],
  });
  const path = Array.isArray(chosen) ? chosen[0] : chosen;
  if (typeof path !== "string" || path === "") throw aborted();
  return new DirH(path);
}
