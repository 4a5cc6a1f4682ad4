// Export › .zine copy (`zsExport`): a one-off .zine file of a zine, written
// where the user says (or into the export folder when the panel cannot be
// shown). The zine stays in the store as it is.
import { view, zineBlob } from "../api/engine";
import { busy } from "../editor/busy";
import { checkpoint } from "../editor/gestures/sheet_input";
import { alertMessage } from "../editor/question";
import { reasonOf } from "../editor/reason";
import { toast } from "../editor/toast";
import { Tx } from "../i18n/tx";
import { exportDir, freeName, reveal } from "../platform/exports";
import { baseName, FileH } from "../platform/handles";
import { showSaveFilePicker } from "../platform/panels";
import { keptFile } from "../pictures/kept_files";
import { fitted } from "../pictures/picture_work";
import { indexOfKey, openZines } from "../store/save_state";
import { jpegBytes, jpegUrl, painted } from "./painted";

interface SidePlan {
  sheet: number;
  side: number;
  key: string;
  sig: string;
  draw: boolean;
  w: number;
  h: number;
  request: object;
}

interface ZinePlan {
  sides: SidePlan[];
  thumbnail: { side: string; sig: string; px: number } | null;
  cover: { sheet: number; side: number; panel: number; px: number; sig: string; request: object } | null;
  dpi: number;
}

const SIDE_QUALITY = 0.85;
const THUMB_QUALITY = 0.82;
const COVER_QUALITY = 0.8;

const yieldToPage = () => new Promise<void>((r) => requestAnimationFrame(() => r()));

/** The .zine file of the open zine at `index`; `progress(done, total)` after each side drawn. */
async function buildZine(index: number, progress: (done: number, total: number) => void): Promise<Blob> {
  for (;;) {
    const plan = view<ZinePlan>("zinePlan", { zine: index });
    const drawn = plan.sides.filter((s) => s.draw);
    const sides: { key: string; sig: string; w: number; h: number; n: number }[] = [];
    const parts: Uint8Array[] = [];
    let th: { sig: string; url: string } | undefined;
    for (const [i, s] of drawn.entries()) {
      const side = painted(s.w, s.h, s.request);
      const jpeg = await jpegBytes(side, SIDE_QUALITY);
      sides.push({ key: s.key, sig: s.sig, w: side.width, h: side.height, n: jpeg.length });
      parts.push(jpeg);
      if (plan.thumbnail && plan.thumbnail.side === s.key) {
        const size = fitted(side.width, side.height, plan.thumbnail.px);
        const small = new OffscreenCanvas(size.w, size.h);
        const g = small.getContext("2d");
        if (g) {
          g.imageSmoothingQuality = "high";
          g.drawImage(side, 0, 0, size.w, size.h);
        }
        th = { sig: plan.thumbnail.sig, url: await jpegUrl(small, THUMB_QUALITY) };
      }
      progress(i + 1, drawn.length);
      await yieldToPage();
    }
    let tc: { sig: string; url: string } | undefined;
    if (plan.cover) {
      const c = plan.cover;
      const size = view<{ w: number; h: number }>("library.pageSize", { sheet: c.sheet, side: c.side, panel: c.panel, px: c.px });
      const cover = painted(size.w, size.h, c.request);
      tc = { sig: c.sig, url: await jpegUrl(cover, COVER_QUALITY) };
    }
    const bank = view<{ bank: { id: string; name: string }[] }>("manifest", { zine: index, now: Date.now() }).bank ?? [];
    const photos: { id: string; n: number }[] = [];
    for (const p of bank) {
      const file = keptFile(p.id);
      if (!file) throw new Error(Tx("the file of the photo {0} is not at hand", p.name));
      const bytes = new Uint8Array(await file.arrayBuffer());
      photos.push({ id: p.id, n: bytes.length });
      parts.push(bytes);
    }
    const joined = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of parts) {
      joined.set(p, at);
      at += p.length;
    }
    const out = zineBlob({ zine: index, now: Date.now(), sides, th, tc, photos }, joined);
    if (out.answer.redraw) continue; // a side changed while drawing: draw what changed again
    return new Blob([out.bytes], { type: String(out.answer.type ?? "application/x-quirefold") });
  }
}

export interface ZineCopy {
  blob: Blob;
  fileName: string;
}

/** The .zine file of the open zine with this key, saying on `say` which preview page is drawn; null once it is closed. */
export async function zineCopy(key: string, say: (text: string) => void): Promise<ZineCopy | null> {
  checkpoint();
  const zine = openZines().find((z) => z.key === key);
  if (!zine) return null;
  const fileName = view<string>("library.fileName", { name: zine.name });
  await yieldToPage();
  const index = indexOfKey(key);
  if (index < 0) return null;
  const blob = await buildZine(index, (done, total) => say(Tx("Exporting… drawing preview page {0} of {1}", done, total)));
  return { blob, fileName };
}

/** `zsExport`: the zine with this key as a .zine copy. */
export async function zsExport(key: string): Promise<void> {
  checkpoint();
  const zine = openZines().find((z) => z.key === key);
  if (!zine) return;
  const fileName = view<string>("library.fileName", { name: zine.name });
  let handle: FileH | null = null;
  try {
    handle = await showSaveFilePicker({
      suggestedName: fileName,
      types: [{ description: Tx("Quirefold project"), accept: { "application/x-quirefold": [".zine"] } }],
    });
  } catch (e) {
    if (e instanceof Error && e.name === "AbortError") return;
    handle = null; // no panel to show: the export folder takes it
  }
  const job = busy(Tx("Exporting…"), true);
  try {
    await yieldToPage();
    const index = indexOfKey(key);
    if (index < 0) return;
    const blob = await buildZine(index, (done, total) => job.say(Tx("Exporting… drawing preview page {0} of {1}", done, total)));
    const target = handle ?? new FileH(await freeName(await exportDir(), fileName));
    const w = await target.createWritable();
    await w.write(blob);
    await w.close();
    const where = target.path.slice(0, target.path.length - target.name.length);
    const said = handle ? Tx("Saved ") + target.name : Tx("Saved ") + target.name + Tx(" to ") + baseName(where);
    toast(said, { label: Tx("Show in Files"), run: () => void reveal(target.path) });
  } catch (e) {
    await alertMessage(Tx("Could not export: ") + reasonOf(e));
  } finally {
    job.end();
  }
}
