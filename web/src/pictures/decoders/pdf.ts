// PDF files: every page is drawn at the export resolution and becomes a JPEG.
import { view } from "../../api/engine";
import { settings } from "../../api/settings";
import { ask } from "../../editor/question";
import { checkPictureSize } from "../picture_limit";
import { libModule } from "./kept";

interface PdfPlan {
  taken: number;
  names: string[];
  reading: string;
  pageTexts: (string | null)[];
  question?: string;
  button?: string;
}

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
function pdfRaster(w: number, h: number, dpi: number): { scale: number; w: number; h: number } {
  return view("pictures.pdfRaster", { w, h, dpi });
}

/** Draws the pages as JPEG files, handing each to `each` as soon as it is drawn. */
export async function pdfPages(
  file: File,
  each: (f: File) => Promise<void>,
  say: (text: string) => void,
): Promise<void> {
  const pdfjs = await need();
  const planFor = (useAll: boolean) =>
    view<PdfPlan>("pictures.convert", { kind: "pdf", file: file.name, found: doc.numPages, useAll });
  say(view<PdfPlan>("pictures.convert", { kind: "pdf", file: file.name, found: 0 }).reading);
  const doc = await pdfjs.getDocument({ data: new Uint8Array(await file.arrayBuffer()) }).promise;
  try {
    const first = planFor(false);
    const useAll = first.question ? await ask({ title: first.question, button: first.button ?? "" }) : false;
    const plan = useAll ? planFor(true) : first;
    const dpiSetting = Number(settings.value.dpi);
    for (let i = 1; i <= plan.taken; i++) {
      const text = plan.pageTexts[i - 1];
      if (text) say(text);
      const page = await doc.getPage(i);
      const size = page.getViewport({ scale: 1 });
      const r = pdfRaster(size.width, size.height, Number.isFinite(dpiSetting) ? dpiSetting : 0);
      checkPictureSize(r.w, r.h);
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
      await each(new File([blob], plan.names[i - 1], { type: "image/jpeg", lastModified: 0 }));
    }
  } finally {
    await doc.destroy();
  }
}
