// Pictures kept as a drawing resampled them, for drawing the same side again
// and again (the sheet while a frame is dragged): a picture drawn at the same
// place, size and turn as in the drawing before is copied pixel for pixel
// from its kept copy instead of resampled, so a redraw costs only what moved.
// The clip still applies when the copy is drawn.

type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

interface Kept {
  canvas: OffscreenCanvas;
  x: number;
  y: number;
  drawing: number;
}

export class ScaledPictures {
  private kept = new Map<CanvasImageSource, Map<string, Kept>>();
  private drawing = 0;

  /** A new drawing begins: what the drawing before it did not use goes. */
  begin(): void {
    this.drawing++;
    for (const [picture, placings] of this.kept) {
      for (const [key, k] of placings) if (k.drawing + 1 < this.drawing) placings.delete(key);
      if (placings.size === 0) this.kept.delete(picture);
    }
  }

  /** Draws `picture` as ctx.drawImage(picture, x, y, w, h) would. */
  draw(ctx: Context2D, picture: CanvasImageSource, x: number, y: number, w: number, h: number): void {
    const m = ctx.getTransform();
    const key = [m.a, m.b, m.c, m.d, m.e, m.f, x, y, w, h].join(" ");
    let placings = this.kept.get(picture);
    if (!placings) this.kept.set(picture, (placings = new Map()));
    let k = placings.get(key);
    if (!k) {
      const made = this.make(ctx, m, picture, x, y, w, h);
      if (!made) return;
      placings.set(key, (k = made));
    }
    k.drawing = this.drawing;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(k.canvas, k.x, k.y);
    ctx.restore();
  }

  // The picture resampled over the device box it covers on the canvas.
  private make(
    ctx: Context2D,
    m: DOMMatrix,
    picture: CanvasImageSource,
    x: number,
    y: number,
    w: number,
    h: number,
  ): Kept | null {
    const xs: number[] = [];
    const ys: number[] = [];
    for (const [px, py] of [
      [x, y],
      [x + w, y],
      [x, y + h],
      [x + w, y + h],
    ]) {
      xs.push(m.a * px + m.c * py + m.e);
      ys.push(m.b * px + m.d * py + m.f);
    }
    const x0 = Math.max(0, Math.floor(Math.min(...xs)));
    const y0 = Math.max(0, Math.floor(Math.min(...ys)));
    const x1 = Math.min(ctx.canvas.width, Math.ceil(Math.max(...xs)));
    const y1 = Math.min(ctx.canvas.height, Math.ceil(Math.max(...ys)));
    if (!(x1 > x0 && y1 > y0)) return null;
    const canvas = new OffscreenCanvas(x1 - x0, y1 - y0);
    const c = canvas.getContext("2d");
    if (!c) return null;
    c.setTransform(m.a, m.b, m.c, m.d, m.e - x0, m.f - y0);
    c.imageSmoothingQuality = ctx.imageSmoothingQuality;
    c.drawImage(picture, x, y, w, h);
    return { canvas, x: x0, y: y0, drawing: this.drawing };
  }
}
