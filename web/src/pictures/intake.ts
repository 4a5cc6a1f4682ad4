// Taking files into the current zine's Pictures: the engine sorts them and
// words what is said; this reads, decodes and makes the small pictures.
import { view } from "../api/engine";
import { busy } from "../editor/busy";
import { setPhotoImage, setPhotoPending } from "../editor/photo_images";
import { act } from "../editor/settings_store";
import { toast } from "../editor/toast";
import { tabsView } from "../editor/zines";
import { ask } from "../platform/question";
import { cameraDate } from "./camera_date";
import { heifFiles } from "./decoders/heif";
import { pdfPages } from "./decoders/pdf";
import { tiffFiles } from "./decoders/tiff";
import { scaled } from "./encoder";

const THUMB_PX = 240;
const PREVIEW_PX = 2000;
const DECODE_AT_ONCE = 4;

interface Run {
  kind: string;
  files: number[];
}

interface Sorted {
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

const relPath = (f: File): string => (f as File & { webkitRelativePath?: string }).webkitRelativePath ?? "";

// The sizes of the photos' kept bytes by id, for the already-there rule.
const keptSizes = new Map<string, number>();

/** Notes the size of a photo's kept bytes (for photos that came in another way, such as an opened zine). */
export function setKeptSize(id: string, size: number): void {
  keptSizes.set(id, size);
}

function sortFiles(files: File[]): Sorted {
  return act<Sorted>({
    a: "pictures.sort",
    files: files.map((f) => ({ name: f.name, path: relPath(f), type: f.type, size: f.size })),
    sizes: Object.fromEntries(keptSizes),
  });
}

function unreadText(name: string, reason: string): string {
  return view<string>("pictures.text", { unread: [name, reason] });
}

async function decode(file: File): Promise<Decoded> {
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

async function addRun(files: File[], say: (added: number) => void, done: number): Promise<number> {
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
async function addConverted(kind: string, file: File, say: (text: string) => void): Promise<void> {
  try {
    if (kind === "heif") await addRun(await heifFiles(file), () => {}, 0);
    else if (kind === "tiff") await addRun(await tiffFiles(file), () => {}, 0);
    else if (kind === "pdf") await pdfPages(file, async (page) => void (await addRun([page], () => {}, 0)), say);
  } catch (e) {
    toast(unreadText(file.name, e instanceof Error ? e.message : String(e)));
  }
}

/**
 * Takes dropped or chosen files: projects are opened with `openProject`
 * first, then the pictures go into the zine that is current by then.
 * `noZineText` replaces what is said when pictures come with no zine open.
 */
export async function takeFiles(
  files: File[],
  openProject: (f: File) => Promise<void>,
  noZineText?: string,
): Promise<void> {
  let sorted = sortFiles(files);
  if (sorted.projects.length) {
    for (const i of sorted.projects) await openProject(files[i]);
    // The zine the pictures go into may be another one now.
    const rest = files.filter((_, i) => !sorted.projects.includes(i));
    if (rest.length === 0) return;
    files = rest;
    sorted = sortFiles(files);
  }
  if (sorted.already.length && sorted.alreadyMessage) toast(sorted.alreadyMessage);
  const next = sorted.next;
  if (next.step === "stop") {
    if (next.message) toast(noZineText && tabsView().zine === null ? noZineText : next.message);
    return;
  }
  if (next.step === "ask" && !(await ask({ title: next.question, button: next.button }))) return;

  const total = sorted.runs.reduce((n, r) => n + r.files.length, 0);
  const job = busy(view<string>("pictures.text", { adding: [0, total] }));
  const say = (done: number) => job.say(view<string>("pictures.text", { adding: [done, total] }));
  let done = 0;
  try {
    for (const run of sorted.runs) {
      const runFiles = run.files.map((i) => files[i]);
      if (run.kind === "picture") {
        await addRun(runFiles, say, done);
      } else {
        for (const f of runFiles) await addConverted(run.kind, f, (text) => job.say(text));
      }
      done += runFiles.length;
      say(done);
    }
  } finally {
    job.end();
  }
  if (sorted.skippedMessage) toast(sorted.skippedMessage);
}
