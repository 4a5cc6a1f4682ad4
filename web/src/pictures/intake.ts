// Taking files into the current zine's Pictures: the engine sorts them and
// words what is said; this reads, decodes and makes the small pictures.
import { run } from "../api/actions";
import { view } from "../api/engine";
import { busy } from "../editor/busy";
import { checkpoint } from "../editor/gestures/sheet_input";
import { setPhotoImage, setPhotoPending, setPhotoSize } from "../editor/photo_images";
import { ask } from "../editor/question";
import { toast } from "../editor/toast";
import { tabsView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { DiskFile } from "../platform/handles";
import { cameraDate } from "./camera_date";
import { heifFiles } from "./decoders/heif";
import { pdfPages } from "./decoders/pdf";
import { tiffFiles } from "./decoders/tiff";
import { ENCODERS, scaledFile } from "./encoder";
import { matchOneStyle } from "./style_window";
import { keepFile } from "./kept_files";
import { fitted } from "./picture_work";
import { checkDeclaredSize } from "./picture_limit";

const THUMB_PX = 240;
const PREVIEW_PX = 2000;
// As many as there are workers to decode them.
const DECODE_AT_ONCE = ENCODERS;
// Ordinary pictures are decoded in runs of this many, as the engine plans them.
const RUN_SIZE = 24;
const PICTURES_AT_ONCE = 6;

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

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
  skipped: number;
  skippedMessage: string;
  nothingLeft: boolean;
  runs: Run[];
  next: { step: "stop" | "style" | "ask" | "add"; message: string; question: string; button: string };
}

interface Decoded {
  file: File;
  w: number; // natural size, upright
  h: number;
  turl: string;
  thumb: HTMLImageElement | null; // decoded already
  cd: number;
}

const relPath = (f: InFile): string => (f as { webkitRelativePath?: string }).webkitRelativePath ?? "";

// The sizes of the photos' kept bytes by id, for the already-there rule.
const keptSizes = new Map<string, number>();

// A refusal stops the whole intake, which its caller reports.
function stop(reason: string): never {
  throw new Error(reason);
}

// `held`: whether files already in Pictures are looked for (only once, in
// the zine open when the files came).
function sortFiles(files: InFile[], held = true): Promise<Sorted | null> {
  return run<Sorted>(
    {
      a: "pictures.sort",
      files: files.map((f) => ({ name: f.name, path: relPath(f), type: f.type, size: f.size })),
      sizes: held ? Object.fromEntries(keptSizes) : {},
    },
    stop,
  );
}

function unreadText(name: string, reason: string): string {
  return view<string>("pictures.text", { unread: [name, reason] });
}

// The worker decodes the file: the page never holds its full pixels, and
// keeps only the bytes. A picture that does not decode is no photo and is
// left out without a word; a file that cannot be read, or declares more
// pixels than allowed, is told.
async function decode(from: InFile): Promise<Decoded | null> {
  const file = await readable(from);
  await checkDeclaredSize(file);
  return oneOfFew(() => decodeNow(file));
}

// However many callers ask at once (a run of a drop, a zine's photos read
// back), only this many pictures are decoded at a time.
let decoding = 0;
const waitingToDecode: (() => void)[] = [];
async function oneOfFew<T>(fn: () => Promise<T>): Promise<T> {
  while (decoding >= DECODE_AT_ONCE) await new Promise<void>((go) => waitingToDecode.push(go));
  decoding++;
  try {
    return await fn();
  } finally {
    decoding--;
    waitingToDecode.shift()?.();
  }
}

async function decodeNow(file: File): Promise<Decoded | null> {  let a: Awaited<ReturnType<typeof scaledFile>>;
  let cd: number;
  try {
    [a, cd] = await Promise.all([
      scaledFile(file, THUMB_PX, { dataUrl: "image/jpeg", quality: 0.7 }),
      cameraDate(file).catch(() => 0),
    ]);
  } catch {
    return null;
  }
  // The thumbnail is drawn from its data URL, whose pixels the browser may
  // drop. Decoded before it is handed on, so that a sheet never falls back
  // to decoding the full picture while the preview is being made.
  a.bitmap?.close();
  const turl = a.dataUrl ?? "";
  const thumb = turl ? await decoded(pictureOf(turl)).catch(() => null) : null;
  return { file, w: a.w ?? 0, h: a.h ?? 0, turl, thumb, cd };
}

// A picture on encoded bytes: the browser decodes it when it is first drawn
// and may drop its pixels again, where a decoded bitmap would pin them.
function pictureOf(src: Blob | string): HTMLImageElement {
  const img = new Image();
  img.decoding = "async";
  img.src = typeof src === "string" ? src : URL.createObjectURL(src);
  return img;
}

// Answers the picture once it is decoded; fails (letting go of its bytes)
// when it does not decode.
async function decoded(img: HTMLImageElement): Promise<HTMLImageElement> {
  try {
    await img.decode();
  } catch (e) {
    if (img.src.startsWith("blob:")) URL.revokeObjectURL(img.src);
    throw e;
  }
  return img;
}

interface PreviewJob {
  id: string;
  file: Blob;
  w: number;
  h: number;
}

// Previews are made one photo at a time, so they never compete for memory,
// after the run went in: the sheets show the thumbnail meanwhile.
const previewQueue: PreviewJob[] = [];
let previewTimer: ReturnType<typeof setTimeout> | null = null;
let previewing = false;
const PREVIEW_START_MS = 50;
const PREVIEW_NEXT_MS = 10;

function queuePreview(job: PreviewJob): void {
  setPhotoPending(job.id, true);
  previewQueue.push(job);
  if (!previewing && previewTimer === null) previewTimer = setTimeout(nextPreview, PREVIEW_START_MS);
}

async function nextPreview(): Promise<void> {
  previewTimer = null;
  const job = previewQueue.shift();
  if (!job) return;
  previewing = true;
  try {
    await makePreview(job);
  } finally {
    previewing = false;
    if (previewQueue.length) previewTimer = setTimeout(nextPreview, PREVIEW_NEXT_MS);
  }
}

async function makePreview(job: PreviewJob): Promise<void> {
  const want = fitted(job.w, job.h, PREVIEW_PX);
  try {
    let jpeg: Blob | undefined;
    try {
      const a = await scaledFile(job.file, 0, { previewPx: PREVIEW_PX });
      // Of another size, it was turned otherwise than the upright picture.
      if (a.preview && a.pw === want.w && a.ph === want.h) jpeg = a.preview;
    } catch {
      // The page makes it below.
    }
    jpeg ??= await previewHere(job.file, want);
    setPhotoImage(job.id, "p", await decoded(pictureOf(jpeg)));
  } catch {
    setPhotoPending(job.id, false);
  }
}

// Without the worker's copy: the full picture drawn on white at the size
// wanted, on the page.
async function previewHere(file: Blob, want: { w: number; h: number }): Promise<Blob> {
  const full = await decoded(pictureOf(file));
  try {
    const canvas = new OffscreenCanvas(want.w, want.h);
    const g = canvas.getContext("2d");
    if (!g) throw new Error("no 2d context");
    g.fillStyle = "#fff";
    g.fillRect(0, 0, want.w, want.h);
    g.imageSmoothingQuality = "high";
    g.drawImage(full, 0, 0, want.w, want.h);
    return await canvas.convertToBlob({ type: "image/jpeg", quality: 0.9 });
  } finally {
    URL.revokeObjectURL(full.src);
  }
}

// Runs `fn` over `items` with at most `n` at a time, each runner taking the
// next item not yet taken; the results keep the items' order.
async function inOrder<T, R>(items: T[], n: number, fn: (item: T, i: number) => Promise<R>): Promise<R[]> {
  const out: R[] = new Array<R>(items.length);
  let next = 0;
  const runner = async () => {
    while (next < items.length) {
      const i = next++;
      out[i] = await fn(items[i], i);
    }
  };
  await Promise.all(Array.from({ length: Math.min(n, items.length) }, runner));
  return out;
}

async function addRun(zine: string, files: InFile[], say: (added: number) => void, done: number): Promise<number> {
  let finished = 0;
  const got = await inOrder(files, DECODE_AT_ONCE, async (f) => {
    try {
      return await decode(f);
    } catch (e) {
      toast(unreadText(f.name, e instanceof Error ? e.message : String(e)));
      return null;
    } finally {
      say(done + ++finished);
    }
  });
  const decodedOnes = got.filter((d): d is Decoded => d !== null && d.w > 0 && d.h > 0);
  if (decodedOnes.length === 0) return 0;
  const answer = await run<{ ids: string[]; previews: boolean[] }>(
    {
      a: "pictures.add",
      zine,
      records: decodedOnes.map((d) => ({
        name: d.file.name,
        type: d.file.type || "image/jpeg",
        size: d.file.size,
        w: d.w,
        h: d.h,
        cd: d.cd,
        ft: d.file.lastModified,
        turl: d.turl,
      })),
    },
    stop,
  );
  if (!answer) return 0;
  answer.ids.forEach((id, k) => keptSizes.set(id, decodedOnes[k].file.size));
  // The pictures are handed over a few at a time, with frames in between:
  // a whole run at once, after the run's own redraw, costs the page a few frames.
  for (let k = 0; k < answer.ids.length; k++) {
    if (k % PICTURES_AT_ONCE === 0) await nextTask();
    const id = answer.ids[k];
    const d = decodedOnes[k];
    keepFile(id, d.file);
    setPhotoSize(id, d.w, d.h);
    setPhotoImage(id, "f", pictureOf(d.file));
    if (d.thumb) setPhotoImage(id, "t", d.thumb);
    if (answer.previews[k]) queuePreview({ id, file: d.file, w: d.w, h: d.h });
  }
  return decodedOnes.length;
}

/**
 * A photo read back from the store: its file is kept and drawn from as a
 * fresh one's is, its stored thumbnail stands in until the encoder has
 * measured it, and its preview is made in the background.
 */
export async function takeStoredPhoto(id: string, file: File, thumb?: string): Promise<void> {
  keepFile(id, file);
  keptSizes.set(id, file.size);
  if (thumb) setPhotoImage(id, "t", pictureOf(thumb));
  // One over the pixel limit is never handed to the browser to draw.
  try {
    await checkDeclaredSize(file);
  } catch (e) {
    toast(unreadText(file.name, e instanceof Error ? e.message : String(e)));
    return;
  }
  setPhotoImage(id, "f", pictureOf(file));
  // One that does not decode draws as a missing photo, as one that failed to load does.
  const d = await decode(file).catch(() => null);
  if (!d || d.w <= 0 || d.h <= 0) return;
  setPhotoSize(id, d.w, d.h);
  if (!thumb && d.thumb) setPhotoImage(id, "t", d.thumb);
  queuePreview({ id, file, w: d.w, h: d.h });
}

// A HEIF, TIFF or PDF file goes in by itself; PDF pages go in as each is
// drawn, so a long file shows progress and keeps what was drawn on failure.
async function addConverted(zine: string, kind: string, from: InFile, say: (text: string) => void): Promise<number> {
  let added = 0;
  try {
    const file = await readable(from);
    if (kind === "heif") added += await addRun(zine, await heifFiles(file), () => {}, 0);
    else if (kind === "tiff") added += await addRun(zine, await tiffFiles(file), () => {}, 0);
    else if (kind === "pdf") await pdfPages(file, async (page) => void (added += await addRun(zine, [page], () => {}, 0)), say);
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

function currentZineKey(): string {
  const t = tabsView();
  return t.zine === null ? "" : (t.zines[t.zine]?.key ?? "");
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

async function addAll(zine: string, sorted: Sorted, files: InFile[]): Promise<number> {
  const total = sorted.runs.reduce((n, r) => n + r.files.length, 0);
  const job = busy(view<string>("pictures.text", { adding: [0, total] }));
  const say = (done: number) => job.say(view<string>("pictures.text", { adding: [done, total] }));
  let done = 0;
  let added = 0;
  try {
    for (const run of sorted.runs) {
      const runFiles = run.files.map((i) => files[i]);
      if (run.kind === "picture") {
        added += await addRun(zine, runFiles, say, done);
      } else {
        for (const f of runFiles) added += await addConverted(zine, run.kind, f, (text) => job.say(text));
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
async function addAsTheyAre(zine: string, files: InFile[]): Promise<number> {
  const total = files.length;
  const job = busy(view<string>("pictures.text", { adding: [0, total] }));
  const say = (done: number) => job.say(view<string>("pictures.text", { adding: [done, total] }));
  let added = 0;
  try {
    for (let i = 0; i < files.length; i += RUN_SIZE) added += await addRun(zine, files.slice(i, i + RUN_SIZE), say, i);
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
  let sorted = await sortFiles(files);
  if (!sorted) return;
  // Already there means in the zine open when the files came, whatever the
  // projects among them open.
  if (sorted.already.length && sorted.alreadyMessage) toast(sorted.alreadyMessage);
  if (sorted.nothingLeft) return;
  if (sorted.projects.length) {
    const gone = new Set([...sorted.hidden, ...sorted.already, ...sorted.projects]);
    for (const i of sorted.projects) await openProject(files[i]);
    files = files.filter((_, i) => !gone.has(i));
    if (files.length === 0) return;
    sorted = await sortFiles(files, false);
    if (!sorted) return;
  }
  const next = sorted.next;
  if (next.step === "stop") {
    if (next.message) toast(noZineText && tabsView().zine === null ? noZineText : next.message);
    return;
  }
  // Photos keep going to this zine even when another tab becomes current meanwhile.
  const zine = currentZineKey();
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
    const few = styleFewText(taken.length);
    if (few) {
      added = await addAsTheyAre(zine, taken);
      toast(few);
    } else {
      const match = await matchOneStyle(await Promise.all(taken.map(readable)), sorted.skipped);
      if (!match) return;
      added = await addAsTheyAre(zine, match.files);
      toast(Tx("Added {0} photo{1}{2}", added, added === 1 ? "" : "s", match.name ? " · " + match.name : ""));
    }
  } else {
    if (next.step === "ask" && !(await ask({ title: next.question, button: next.button }))) return;
    added = await addAll(zine, sorted, files);
    if (sorted.skippedMessage) toast(sorted.skippedMessage);
  }
  if (added > 0) checkpoint(Tx("add photos"));
}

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
