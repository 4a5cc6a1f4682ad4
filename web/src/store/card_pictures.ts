// The card's two pictures, drawn as the engine plans them: the first side of
// the first sheet, and its cover page cut out and turned upright, without the
// editor's marks. Only the current zine can be drawn; a failed drawing gives
// an empty picture and the save goes on.
import { paintRequest } from "../editor/photo_images";

export interface CardPlan {
  th: { width: number; height: number };
  tc: { side: number; panel: number; px: number; w: number; h: number } | null;
}

/** The request painted on white at w × h, as a JPEG data URL; empty when drawing failed. */
export function drawnPicture(w: number, h: number, request: object, quality: number): string {
  try {
    const canvas = document.createElement("canvas");
    canvas.width = Math.max(1, w);
    canvas.height = Math.max(1, h);
    const ctx = canvas.getContext("2d");
    if (!ctx) return "";
    // JPEG has no transparency: what the drawing leaves open is paper.
    ctx.fillStyle = "#fff";
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    paintRequest(ctx, request);
    const url = canvas.toDataURL("image/jpeg", quality);
    canvas.width = canvas.height = 0;
    return url;
  } catch (e) {
    console.warn("card picture:", e);
    return "";
  }
}

/** {th, tc} of the current zine as JPEG data URLs. */
export function cardPictures(plan: CardPlan | null): { th: string; tc: string } {
  if (!plan) return { th: "", tc: "" };
  const th = drawnPicture(plan.th.width, plan.th.height, { what: "sheet", sheet: 0, side: 0, width: plan.th.width }, 0.82);
  const c = plan.tc;
  const tc = c ? drawnPicture(c.w, c.h, { what: "page", sheet: 0, side: c.side, panel: c.panel, px: c.px }, 0.8) : "";
  return { th, tc };
}
