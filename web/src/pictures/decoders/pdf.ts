// PDF files: every page is drawn at the export resolution and becomes a JPEG.
import { settings } from "../../editor/settings_store";
import { Tx } from "../../i18n/tx";
import { ask } from "../../platform/question";
import { libModule, stem } from "./kept";

const MAX_PAGES = 60;
const DEFAULT_DPI = 201.6;
const MAX_SIDE = 3600;

interface PdfPage {
  getViewport(o: { scale: number }): { width: number; height: number };
  render(o: { canvasContext: CanvasRenderingContext2D; viewport: unknown; canvas?: HTMLCanvasElement }): {
    promise: Promise<void>;
  };
  cleanup(): void;
}
interface PdfDoc {
  numPages: number;
  getPage(n: number): Promise<PdfPage>;
  destroy(): Promise<void>;
}
interface PdfLib {
  GlobalWorkerOptions: { workerSrc: string };
  getDocument(o: { data: Uint8Array }): { promise: Promise<PdfDoc> };
}

let lib: Promise<PdfLib> | null = null;
function need(): Promise<PdfLib> {
  lib ??= libModule<PdfLib>("pdf.min.mjs")
    .then((m) => {
      // The renderer parses on a thread of its own.
      m.GlobalWorkerOptions.workerSrc = new URL("./lib/pdf.worker.min.mjs", import.meta.url).href;
      return m;
    })
    .catch(() => {
      lib = null;
      throw new Error("library failed to load");
    });
  return lib;
}

/** Pixels per point and raster size for a page of w × h points. */
export function pdfRaster(w: number, h: number, dpi: number): { scale: number; w: number; h: number } {
  const d = dpi > 0 ? dpi : DEFAULT_DPI;
  const scale = Math.min(d / 72, MAX_SIDE / Math.max(w, h));
  return { scale, w: Math.round(w * scale), h: Math.round(h * scale) };
}

/** Draws the pages as JPEG files, handing each to `each` as soon as it is drawn. */
export async function pdfPages(
  file: File,
  each: (f: File) => Promise<void>,
  say: (text: string) => void,
): Promise<void> {
  const pdfjs = await need();
  say(Tx("Reading {0}…", file.name));
  const doc = await pdfjs.getDocument({ data: new Uint8Array(await file.arrayBuffer()) }).promise;
  try {
    let taken = doc.numPages;
    if (taken > MAX_PAGES) {
      const all = await ask({
        title: Tx("{0} has {1} pages. Use all of them?\n\nNo uses the first {2}.", file.name, taken, MAX_PAGES),
        button: Tx("Use all"),
      });
      if (!all) taken = MAX_PAGES;
    }
    const dpiSetting = Number(settings.value.dpi);
    const base = stem(file.name, [".pdf"]);
    for (let i = 1; i <= taken; i++) {
      if (taken > 2) say(Tx("Reading {0} · page {1} of {2}", file.name, i, taken));
      const page = await doc.getPage(i);
      const size = page.getViewport({ scale: 1 });
      const r = pdfRaster(size.width, size.height, Number.isFinite(dpiSetting) ? dpiSetting : 0);
      const canvas = document.createElement("canvas");
      canvas.width = r.w;
      canvas.height = r.h;
      const ctx = canvas.getContext("2d");
      if (!ctx) throw new Error("no 2d context");
      ctx.fillStyle = "#fff";
      ctx.fillRect(0, 0, r.w, r.h);
      await page.render({ canvasContext: ctx, canvas, viewport: page.getViewport({ scale: r.scale }) }).promise;
      const blob = await new Promise<Blob | null>((res) => canvas.toBlob(res, "image/jpeg", 0.92));
      page.cleanup();
      canvas.width = canvas.height = 0;
      if (!blob) throw new Error("could not encode the page");
      const name = taken > 1 ? `${base} p${i}.jpg` : `${base}.jpg`;
      await each(new File([blob], name, { type: "image/jpeg", lastModified: 0 }));
    }
  } finally {
    await doc.destroy();
  }
}
