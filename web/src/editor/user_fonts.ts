// The user's own type faces. Their bytes stay in this browser's object store,
// never in a saved zine; the engine only learns their family names, and the
// canvas draws them through the document's font set like the shipped ones.
import { dispatch, run } from "../api/actions";
import { Tx } from "../i18n/tx";
import { storeGet, storeSet } from "./object_store";
import { toast } from "./toast";

const KEY = "uf";
const TYPES = [".ttf", ".otf", ".woff", ".woff2"];

/** The accept list of the file input. */
export const FONT_FILE_TYPES = TYPES.join(",");

interface Kept {
  n: string;
  buf: ArrayBuffer;
}

async function kept(): Promise<Kept[]> {
  const list = await storeGet<Kept[]>(KEY);
  return Array.isArray(list) ? list : [];
}

function familyOf(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return (dot > 0 ? fileName.slice(0, dot) : fileName).trim();
}

async function install(family: string, buf: ArrayBuffer): Promise<void> {
  const face = new FontFace(family, buf, { weight: "100 900" });
  await face.load();
  document.fonts.add(face);
}

function reason(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

/**
 * Loads the kept faces and tells the engine their families, before the
 * settings are read.
 */
export async function startUserFonts(): Promise<void> {
  const families: string[] = [];
  for (const k of await kept()) {
    try {
      await install(k.n, k.buf);
      families.push(k.n);
    } catch (e) {
      console.warn(`user font ${k.n}:`, e);
    }
  }
  // Not through run: the settings it answers are not yet the stored ones, and
  // reading those next keeps the rows of these faces where the user put them.
  if (families.length > 0) dispatch({ a: "fonts.add", families });
}

/** "Add font files…": loads, keeps and lists each file; one message per file refused. */
export async function addFontFiles(files: File[]): Promise<void> {
  const list = await kept();
  const families: string[] = [];
  for (const file of files) {
    const family = familyOf(file.name);
    try {
      if (!TYPES.some((t) => file.name.toLowerCase().endsWith(t)))
        throw new Error(Tx("Not a font file (.ttf, .otf, .woff or .woff2)."));
      const buf = await file.arrayBuffer();
      await install(family, buf);
      const i = list.findIndex((k) => k.n === family);
      if (i >= 0) list[i] = { n: family, buf };
      else list.push({ n: family, buf });
      families.push(family);
    } catch (e) {
      toast(`${Tx("Could not load")} ${family}: ${reason(e)}`);
    }
  }
  if (families.length === 0) return;
  await storeSet(KEY, list);
  await run({ a: "fonts.add", families });
}
