// The export PDF of a plan: the engine plans the pages, each side is drawn
// on a canvas at the export resolution and encoded by the browser, and the
// engine lays the JPEGs out as the PDF.
import { pdf } from "../api/engine";
import { waitForBusySign } from "../editor/busy";
import { Tx } from "../i18n/tx";
import { paintWithCopies } from "../looks/look_drawing";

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

/** Paints pre-drawn page `index` of a plan onto a surface of its size. */
export type PreDrawer = (ctx: CanvasRenderingContext2D, index: number) => void;

/** Draws one planned page (a blank back stays white) and answers its JPEG. */
async function pageJpeg(canvas: HTMLCanvasElement, p: PlannedPage, pre?: PreDrawer): Promise<Uint8Array> {
  canvas.width = p.w;
  canvas.height = p.h;
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error(Tx("The page could not be drawn."));
  // JPEG has no transparency: what the drawing leaves open must be paper.
  ctx.fillStyle = "#fff";
  ctx.fillRect(0, 0, p.w, p.h);
  if (p.sheet >= 0) {
    await paintWithCopies(ctx, { what: "exportSide", sheet: p.sheet, side: p.side });
  } else if (p.pre >= 0) {
    if (!pre) throw new Error(Tx("The page could not be drawn."));
    pre(ctx, p.pre);
  }
  return jpegOf(canvas, p.q);
}

/** The PDF of the planned pages, saying on the busy sign which page is being drawn. */
export async function buildPdf(plan: ExportPlan, say: (text: string) => void, pre?: PreDrawer): Promise<Uint8Array> {
  const canvas = document.createElement("canvas");
  const jpegs: Uint8Array[] = [];
  for (const p of plan.pages) {
    if (p.busy) {
      say(p.busy);
      await waitForBusySign();
    }
    jpegs.push(await pageJpeg(canvas, p, pre));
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
