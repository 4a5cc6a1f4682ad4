// "Export PDF" for one sheet: the engine plans the pages, each side is drawn
// on a canvas at the export resolution and encoded by the browser, the
// engine lays the JPEGs out as the PDF, and the platform saves it into the
// export folder.
import { pdf, view } from "../api/engine";
import { busy, waitForBusySign } from "../editor/busy";
import { alertMessage } from "../editor/question";
import { reasonOf } from "../editor/reason";
import { markSheet } from "../editor/redraw";
import { toast } from "../editor/toast";
import { editorView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { paintWithCopies } from "../looks/look_drawing";
import { reveal, saveBlob } from "../platform/exports";

export interface PlannedPage {
  sheet: number;
  side: number;
  pre: number;
  w: number;
  h: number;
  pw: number;
  ph: number;
  q: number;
  busy: string;
}

export interface ExportPlan {
  pages: PlannedPage[];
  duplex: boolean;
  stem: string;
  file: string;
}

function jpegOf(canvas: HTMLCanvasElement, quality: number): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    canvas.toBlob(
      (b) => {
        if (!b) reject(new Error(Tx("The page could not be encoded.")));
        else b.arrayBuffer().then((a) => resolve(new Uint8Array(a)), reject);
      },
      "image/jpeg",
      quality,
    );
  });
}

/** Draws one planned page (a blank back stays white) and answers its JPEG. */
async function pageJpeg(canvas: HTMLCanvasElement, p: PlannedPage): Promise<Uint8Array> {
  canvas.width = p.w;
  canvas.height = p.h;
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error(Tx("The page could not be drawn."));
  // JPEG has no transparency: what the drawing leaves open must be paper.
  ctx.fillStyle = "#fff";
  ctx.fillRect(0, 0, p.w, p.h);
  if (p.sheet >= 0) {
    await paintWithCopies(ctx, { what: "exportSide", sheet: p.sheet, side: p.side });
  }
  return jpegOf(canvas, p.q);
}

/** The PDF of the planned pages, saying on the busy sign which page is being drawn. */
export async function buildPdf(plan: ExportPlan, say: (text: string) => void): Promise<Uint8Array> {
  const canvas = document.createElement("canvas");
  const jpegs: Uint8Array[] = [];
  for (const p of plan.pages) {
    if (p.busy) {
      say(p.busy);
      await waitForBusySign();
    }
    jpegs.push(await pageJpeg(canvas, p));
  }
  // Give the raster back before the document is assembled.
  canvas.width = canvas.height = 0;
  const joined = new Uint8Array(jpegs.reduce((n, j) => n + j.length, 0));
  let at = 0;
  for (const j of jpegs) {
    joined.set(j, at);
    at += j.length;
  }
  const layout = plan.pages.map((p, i) => ({ w: p.w, h: p.h, pw: p.pw, ph: p.ph, n: jpegs[i].length }));
  return pdf(layout, joined);
}

let running = false;

/** Exports one sheet of the open zine as a PDF into the export folder; answers the saved path. */
export async function exportSheet(sheet: number): Promise<string | null> {
  if (running) return null;
  running = true;
  const job = busy(Tx("Exporting PDF…"), true);
  let bytes: Uint8Array;
  let plan: ExportPlan;
  try {
    await waitForBusySign();
    const name = editorView().sheets[sheet]?.name;
    plan = view<ExportPlan>("exportPlan", { sheets: [sheet], destination: "save", name });
    bytes = await buildPdf(plan, (t) => job.say(t));
  } catch (e) {
    job.end();
    running = false;
    await alertMessage(Tx("Could not save the PDF: ") + reasonOf(e));
    return null;
  }
  job.end();
  try {
    const saved = await saveBlob(new Blob([bytes as BlobPart], { type: "application/pdf" }), plan.file);
    if (!saved) return null;
    toast(saved.m, { label: "Show in Files", run: () => void reveal(saved.path).catch(() => {}) });
    return saved.path;
  } catch (e) {
    await alertMessage(Tx("Could not save the PDF: ") + reasonOf(e));
    return null;
  } finally {
    running = false;
    markSheet(sheet);
  }
}
