// Export › .zine copy (`zsExport`): a one-off .zine file of a zine, written
// where the user says (or into the export folder when the panel cannot be
// shown). The zine stays in the store as it is.
import { view, zineBlob } from "../api/engine";
import { busy } from "../editor/busy";
import { checkpoint } from "../editor/gestures/sheet_input";
import { paintRequest } from "../editor/photo_images";
import { alertMessage } from "../editor/question";
import { toast } from "../editor/toast";
import { Tx } from "../i18n/tx";
import { exportDir, freeName, reveal } from "../platform/exports";
import { baseName, FileH } from "../platform/handles";
import { showSaveFilePicker } from "../platform/panels";
import { keptFile } from "../pictures/kept_files";
import { indexOfKey, openZines } from "../store/save_state";
import { now } from "../store/store_clock";

interface SidePlan {
  sheet: number;
  side: number;
  key: string;
  sig: string;
  draw: boolean;
  w: number;
  h: number;
}

interface ZinePlan {
  sides: SidePlan[];
  thumbnail: { side: string; sig: string; px: number } | null;
  cover: { sheet: number; side: number; panel: number; px: number; sig: string } | null;
  dpi: number;
}

const SIDE_QUALITY = 0.85;
const THUMB_QUALITY = 0.82;
const COVER_QUALITY = 0.8;

const reason = (e: unknown) => (e instanceof Error ? e.message || e.name : String(e));

function dataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error ?? new Error("could not read the picture"));
    r.readAsDataURL(blob);
  });
}

function surface(w: number, h: number): { canvas: OffscreenCanvas; ctx: OffscreenCanvasRenderingContext2D } {
  const canvas = new OffscreenCanvas(Math.max(1, Math.round(w)), Math.max(1, Math.round(h)));
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("no 2D canvas");
  ctx.fillStyle = "#ffffff";
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  return { canvas, ctx };
}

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
      const { canvas, ctx } = surface(s.w, s.h);
      paintRequest(ctx, { what: "exportSide", sheet: s.sheet, side: s.side, dpi: plan.dpi, previews: 1, fit: false });
      const jpeg = new Uint8Array(await (await canvas.convertToBlob({ type: "image/jpeg", quality: SIDE_QUALITY })).arrayBuffer());
      sides.push({ key: s.key, sig: s.sig, w: canvas.width, h: canvas.height, n: jpeg.length });
      parts.push(jpeg);
      if (plan.thumbnail && plan.thumbnail.side === s.key) {
        const k = Math.min(1, plan.thumbnail.px / Math.max(canvas.width, canvas.height));
        const small = surface(canvas.width * k, canvas.height * k);
        small.ctx.imageSmoothingQuality = "high";
        small.ctx.drawImage(canvas, 0, 0, small.canvas.width, small.canvas.height);
        th = { sig: plan.thumbnail.sig, url: await dataUrl(await small.canvas.convertToBlob({ type: "image/jpeg", quality: THUMB_QUALITY })) };
      }
      progress(i + 1, drawn.length);
      await yieldToPage();
    }
    let tc: { sig: string; url: string } | undefined;
    if (plan.cover) {
      const c = plan.cover;
      const size = view<{ w: number; h: number }>("library.pageSize", { sheet: c.sheet, side: c.side, panel: c.panel, px: c.px });
      const { canvas, ctx } = surface(size.w, size.h);
      paintRequest(ctx, { what: "page", sheet: c.sheet, side: c.side, panel: c.panel, px: c.px });
      tc = { sig: c.sig, url: await dataUrl(await canvas.convertToBlob({ type: "image/jpeg", quality: COVER_QUALITY })) };
    }
    const bank = view<{ bank: { id: string; name: string }[] }>("manifest", { zine: index, now: now() }).bank ?? [];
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
    const out = zineBlob({ zine: index, now: now(), sides, th, tc, photos }, joined);
    if (out.answer.redraw) continue; // a side changed while drawing: draw what changed again
    return new Blob([out.bytes], { type: String(out.answer.type ?? "application/x-quirefold") });
  }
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
    await alertMessage(Tx("Could not export: ") + reason(e));
  } finally {
    job.end();
  }
}
