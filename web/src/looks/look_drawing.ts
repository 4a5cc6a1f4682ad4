// Photos under a look, as the page draws them: the screen from whatever
// filtered copies there are (queuing the rest), an export and the store's
// pictures from copies made for them first and held while they are drawn.
import { dispatch } from "../api/actions";
import type { Context2D } from "../draw/canvas_painter";
import { drawLooksWith, paintList, photoSizes, requestList } from "../editor/photo_images";
import { markAll } from "../editor/redraw";
import { exportCopy, screenCopy, unpin } from "./filtered_copies";
import type { Stack } from "./working_stack";

function widths(id: string): { natural: number; preview: number } {
  const s = photoSizes()[id];
  return { natural: s?.full.w ?? 0, preview: s?.preview?.w ?? 0 };
}

/** Lets the screen draw photos under their looks. */
export function startLooks(): void {
  drawLooksWith((id, _source, look, need) => screenCopy(id, look, need, widths(id)));
}

/**
 * While the Filters window is open, the sheets it edits show its working
 * stack: the engine draws them with it until it is taken away (null).
 */
export function setWindowStack(w: { scope: string; sheet: number; stack: Stack } | null): void {
  dispatch({ a: "filters.working", working: w });
  markAll();
}

/**
 * Draws a request whose photos must carry their looks in full (an export
 * side, a store picture): the copies it needs are made first at the width
 * each photo is drawn, and held until the drawing is done.
 */
export async function paintWithCopies(ctx: Context2D, request: object): Promise<void> {
  const list = requestList(request);
  // A dry run on a one-pixel surface says which copies at which widths.
  const wanted: { id: string; look: string; need: number }[] = [];
  const dry = new OffscreenCanvas(1, 1).getContext("2d");
  if (dry) {
    const scale = ctx.getTransform();
    dry.setTransform(scale);
    paintList(dry, list, (id, _s, look, need) => {
      wanted.push({ id, look, need });
      return undefined;
    });
  }
  const made = await Promise.all(wanted.map((w) => exportCopy(w.id, w.look, w.need, widths(w.id))));
  // The drawing asks in the order the dry run did.
  let next = 0;
  try {
    paintList(ctx, list, () => made[next++] ?? undefined);
  } finally {
    unpin(made.filter((b): b is ImageBitmap => b !== null));
  }
}
