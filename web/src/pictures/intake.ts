// Taking files into the current zine's Pictures: the engine sorts them and
// words what is said; this reads, decodes and makes the small pictures.
import { view } from "../api/engine";
import { busy } from "../editor/busy";
import { setPhotoImage, setPhotoPending } from "../editor/photo_images";
import { act } from "../editor/settings_store";
import { toast } from "../editor/toast";
import { tabsView } from "../editor/zines";
import { DiskFile } from "../platform/handles";
import { ask } from "../platform/question";
import { Tx } from "../i18n/tx";
import { checkpoint } from "../editor/sheet_input";
import { cameraDate } from "./camera_date";
import { heifFiles } from "./decoders/heif";
import { pdfPages } from "./decoders/pdf";
import { tiffFiles } from "./decoders/tiff";
import { scaled } from "./encoder";

const THUMB_PX = 240;
const PREVIEW_PX = 2000;
const DECODE_AT_ONCE = 4;
// Ordinary pictures are decoded in runs of this many, as the engine plans them.
const RUN_SIZE = 24;

interface Run {
  kind: string;
  files: number[];
}

interface Sorted {
  hidden: number[];
  already: number[];
  alreadyMessage: string;
  projects: number[];
  pictures: number[];
  pdfs: number[];
  skippedMessage: string;
  nothingLeft: boolean;
  runs: Run[];
  next: { step: "stop" | "style" | "ask" | "add"; message: string; question: string; button: string };
}

interface Decoded {
  file: File;
  bitmap: ImageBitmap;
  thumb: ImageBitmap;
  turl: string;
  cd: number;
}

const relPath = (f: InFile): string => (f as { webkitRelativePath?: string }).webkitRelativePath ?? "";

// The sizes of the photos' kept bytes by id, for the already-there rule.
const keptSizes = new Map<string, number>();

/** Notes the size of a photo's kept bytes (for photos that came in another way, such as an opened zine). */
export function setKeptSize(id: string, size: number): void {
  keptSizes.set(id, size);
}

// `held`: whether files already in Pictures are looked for (only once, in
// the zine open when the files came).
function sortFiles(files: InFile[], held = true): Sorted {
  return act<Sorted>({
    a: "pictures.sort",
    files: files.map((f) => ({ name: f.name, path: relPath(f), type: f.type, size: f.size })),
    sizes: held ? Object.fromEntries(keptSizes) : {},
  });
}

function unreadText(name: string, reason: string): string {
  return view<string>("pictures.text", { unread: [name, reason] });
}

async function decode(from: InFile): Promise<Decoded> {
  const file = await readable(from);
  // What is said on failure is the browser's own message, as it gives it.
  const bitmap = await createImageBitmap(file, { imageOrientation: "from-image" });
  const cd = await cameraDate(file).catch(() => 0);
  const t = await scaled(bitmap, THUMB_PX, "image/jpeg");
  return { file, bitmap, thumb: t.bitmap!, turl: t.dataUrl ?? "", cd };
}

// Previews are made after the run went in, so the sheets can show the
// thumbnail meanwhile.
async function makePreview(id: string, bitmap: ImageBitmap): Promise<void> {
  setPhotoPending(id, true);
  try {
    const p = await scaled(bitmap, PREVIEW_PX);
    if (p.bitmap) setPhotoImage(id, "p", p.bitmap);
  } catch {
    setPhotoPending(id, false);
  }
}

async function addRun(files: InFile[], say: (added: number) => void, done: number): Promise<number> {
  const decoded: Decoded[] = [];
  for (let i = 0; i < files.length; i += DECODE_AT_ONCE) {
    const batch = files.slice(i, i + DECODE_AT_ONCE);
    const got = await Promise.allSettled(batch.map(decode));
    got.forEach((g, k) => {
      if (g.status === "fulfilled") decoded.push(g.value);
      else toast(unreadText(batch[k].name, g.reason instanceof Error ? g.reason.message : String(g.reason)));
    });
    say(done + i + batch.length);
  }
  if (decoded.length === 0) return 0;
  const answer = act<{ ids: string[]; previews: boolean[] }>({
    a: "pictures.add",
    records: decoded.map((d) => ({
      name: d.file.name,
      type: d.file.type || "image/jpeg",
      size: d.file.size,
      w: d.bitmap.width,
      h: d.bitmap.height,
      cd: d.cd,
      ft: d.file.lastModified,
      turl: d.turl,
    })),
  });
  const previews: Promise<void>[] = [];
  answer.ids.forEach((id, k) => {
    const d = decoded[k];
    keptSizes.set(id, d.file.size);
    setPhotoImage(id, "f", d.bitmap);
    setPhotoImage(id, "t", d.thumb);
    if (answer.previews[k]) previews.push(makePreview(id, d.bitmap));
  });
  await Promise.all(previews);
  return decoded.length;
}

// A HEIF, TIFF or PDF file goes in by itself; PDF pages go in as each is
// drawn, so a long file shows progress and keeps what was drawn on failure.
async function addConverted(kind: string, from: InFile, say: (text: string) => void): Promise<number> {
  let added = 0;
  try {
    const file = await readable(from);
    if (kind === "heif") added += await addRun(await heifFiles(file), () => {}, 0);
    else if (kind === "tiff") added += await addRun(await tiffFiles(file), () => {}, 0);
    else if (kind === "pdf") await pdfPages(file, async (page) => void (added += await addRun([page], () => {}, 0)), say);
  } catch (e) {
    toast(unreadText(from.name, e instanceof Error ? e.message : String(e)));
  }
  return added;
}

/** A dropped or chosen file: the browser's own, or one on disk that the host reads on demand. */
export type InFile = File | DiskFile;

// Disk files are read only when their turn comes, so a large pick does not
// hold every photo's bytes at once.
async function readable(f: InFile): Promise<File> {
  if (!(f instanceof DiskFile)) return f;
  return new File([await f.arrayBuffer()], f.name, { type: f.type, lastModified: f.lastModified });
}

function styleFewText(files: number): string {
  return view<string>("pictures.styleFew", { files });
}

// With Match one style, PDFs become their pages' JPEG files first, since the
// style is compared over every picture taken.
async function drawnPages(pdfs: InFile[], say: (text: string) => void): Promise<File[]> {
  const pages: File[] = [];
  for (const f of pdfs) {
    try {
      await pdfPages(await readable(f), async (page) => void pages.push(page), say);
    } catch (e) {
      toast(unreadText(f.name, e instanceof Error ? e.message : String(e)));
    }
  }
  return pages;
}

async function addAll(sorted: Sorted, files: InFile[]): Promise<number> {
  const total = sorted.runs.reduce((n, r) => n + r.files.length, 0);
  const job = busy(view<string>("pictures.text", { adding: [0, total] }));
  const say = (done: number) => job.say(view<string>("pictures.text", { adding: [done, total] }));
  let done = 0;
  let added = 0;
  try {
    for (const run of sorted.runs) {
      const runFiles = run.files.map((i) => files[i]);
      if (run.kind === "picture") {
        added += await addRun(runFiles, say, done);
      } else {
        for (const f of runFiles) added += await addConverted(run.kind, f, (text) => job.say(text));
      }
      done += runFiles.length;
      say(done);
    }
  } finally {
    job.end();
  }
  return added;
}

// Pictures and drawn pages added as they are, in the order given, in runs.
async function addAsTheyAre(files: InFile[]): Promise<number> {
  const total = files.length;
  const job = busy(view<string>("pictures.text", { adding: [0, total] }));
  const say = (done: number) => job.say(view<string>("pictures.text", { adding: [done, total] }));
  let added = 0;
  try {
    for (let i = 0; i < files.length; i += RUN_SIZE) added += await addRun(files.slice(i, i + RUN_SIZE), say, i);
  } finally {
    job.end();
  }
  return added;
}

/**
 * Takes dropped or chosen files: those already in Pictures are left out,
 * projects are opened with `openProject`, then the pictures go into the zine
 * that is current by then, and an undo step names what came in.
 * `noZineText` replaces what is said when pictures come with no zine open.
 */
export async function ingest<F extends InFile>(
  files: F[],
  openProject: (f: F) => Promise<void>,
  noZineText?: string,
): Promise<void> {
  let sorted = sortFiles(files);
  // Already there means in the zine open when the files came, whatever the
  // projects among them open.
  if (sorted.already.length && sorted.alreadyMessage) toast(sorted.alreadyMessage);
  if (sorted.nothingLeft) return;
  if (sorted.projects.length) {
    const gone = new Set([...sorted.hidden, ...sorted.already, ...sorted.projects]);
    for (const i of sorted.projects) await openProject(files[i]);
    files = files.filter((_, i) => !gone.has(i));
    if (files.length === 0) return;
    sorted = sortFiles(files, false);
  }
  const next = sorted.next;
  if (next.step === "stop") {
    if (next.message) toast(noZineText && tabsView().zine === null ? noZineText : next.message);
    return;
  }
  let added = 0;
  if (next.step === "style") {
    const job = busy(view<string>("pictures.text", { adding: [0, sorted.pictures.length + sorted.pdfs.length] }));
    let pages: File[];
    try {
      pages = await drawnPages(
        sorted.pdfs.map((i) => files[i]),
        (text) => job.say(text),
      );
    } finally {
      job.end();
    }
    const taken: InFile[] = [...pages, ...sorted.pictures.map((i) => files[i])];
    // Three or more go to the style-matching window once there is one; till
    // then they are added as they are.
    added = await addAsTheyAre(taken);
    const few = styleFewText(taken.length);
    if (few) toast(few);
  } else {
    if (next.step === "ask" && !(await ask({ title: next.question, button: next.button }))) return;
    added = await addAll(sorted, files);
    if (sorted.skippedMessage) toast(sorted.skippedMessage);
  }
  if (added > 0) checkpoint(Tx("add photos"));
}

/** The name drops elsewhere in the editor know intake by. */
// One folder's entries: a folder reader answers in batches until one comes back empty.
async function entriesOf(dir: FileSystemDirectoryEntry): Promise<FileSystemEntry[]> {
  const reader = dir.createReader();
  const all: FileSystemEntry[] = [];
  for (;;) {
    const batch = await new Promise<FileSystemEntry[]>((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) return all;
    all.push(...batch);
  }
}

function fileOf(entry: FileSystemFileEntry, rel: string): Promise<File> {
  return new Promise<File>((resolve, reject) =>
    entry.file((f) => {
      // The path inside the dropped folder is what pictures are sorted by.
      Object.defineProperty(f, "webkitRelativePath", { value: rel });
      resolve(f);
    }, reject),
  );
}

async function walk(entry: FileSystemEntry, rel: string, out: File[]): Promise<void> {
  if (entry.name.startsWith(".")) return;
  if (entry.isDirectory) {
    for (const e of await entriesOf(entry as FileSystemDirectoryEntry)) await walk(e, `${rel}/${e.name}`, out);
  } else if (entry.isFile) {
    out.push(await fileOf(entry as FileSystemFileEntry, rel));
  }
}

/**
 * The files of a drop, with dropped folders walked depth first. Must be
 * called while the drop event is being handled: the transfer's items are
 * gone afterwards.
 */
export function dropList(transfer: DataTransfer): Promise<File[]> {
  const files = Array.from(transfer.files);
  const entries = Array.from(transfer.items)
    .filter((i) => i.kind === "file")
    .map((i) => i.webkitGetAsEntry());
  if (!entries.some((e) => e?.isDirectory)) return Promise.resolve(files);
  return (async () => {
    const out: File[] = [];
    for (const e of entries) if (e) await walk(e, e.name, out);
    return out;
  })();
}
