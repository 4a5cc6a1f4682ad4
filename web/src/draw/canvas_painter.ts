// Replays one of the engine's draw lists on a canvas. The list is a JSON
// array of operations; paths are flat arrays of verbs and numbers. Photos
// are named, not carried: the page keeps its decoded pictures in a map and
// the list says which one to draw where.

import type { ScaledPictures } from "./scaled_pictures";

type Op = unknown[];

function pathOf(flat: unknown): Path2D {
  const p = new Path2D();
  if (!Array.isArray(flat)) return p;
  const n = (i: number) => Number(flat[i]);
  let i = 0;
  while (i < flat.length) {
    const verb = flat[i++];
    switch (verb) {
      case "M":
        p.moveTo(n(i), n(i + 1));
        i += 2;
        break;
      case "L":
        p.lineTo(n(i), n(i + 1));
        i += 2;
        break;
      case "C":
        p.bezierCurveTo(n(i), n(i + 1), n(i + 2), n(i + 3), n(i + 4), n(i + 5));
        i += 6;
        break;
      case "Z":
        p.closePath();
        break;
      default:
        throw new Error(`Unknown path verb ${String(verb)}`);
    }
  }
  return p;
}

const ALIGN: Record<string, CanvasTextAlign> = { l: "left", c: "center", r: "right" };
const BASELINE: Record<string, CanvasTextBaseline> = {
  a: "alphabetic",
  m: "middle",
  t: "top",
  b: "bottom",
};

/** CSS font shorthand; the family quoted so that names with blanks work. */
export function cssFont(family: string, weight: number, italic: boolean, size: number): string {
  const fam = family.replace(/["\\]/g, "");
  return `${italic ? "italic " : ""}${weight} ${size}px "${fam}", serif`;
}

/** Which picture of a photo an image operation names: full, preview or thumbnail. */
export type ImageSourceCode = "f" | "p" | "t";

/** The key of a picture in the map given to paint(); `look` is empty for the plain picture. */
export function imageKey(id: string, source: ImageSourceCode, look = ""): string {
  return `${id}|${source}|${look}`;
}

export type ImageMap = ReadonlyMap<string, CanvasImageSource>;

/**
 * The picture of a photo under a look, drawn `need` device pixels wide;
 * none draws the photo as it is.
 */
export type LookedPicture = (id: string, source: ImageSourceCode, look: string, need: number) => CanvasImageSource | undefined;

export type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

let measurer: OffscreenCanvasRenderingContext2D | null = null;

/**
 * The width Canvas gives one line of text, for the engine, which must know
 * text sizes before it draws (text boxes, selection, hit tests). Passed to
 * the engine as its measuring function, so the sizes it lays out with are the
 * ones this canvas will draw.
 */
export function measureText(
  text: string,
  family: string,
  weight: number,
  italic: boolean,
  size: number,
  letterSpacing: number,
): number {
  measurer ??= new OffscreenCanvas(1, 1).getContext("2d");
  if (!measurer) return 0;
  measurer.font = cssFont(family, weight, italic, size);
  measurer.letterSpacing = `${letterSpacing || 0}px`;
  return measurer.measureText(text).width;
}

// Shadows are given in the units of the transform at the time they are set;
// Canvas wants them in device pixels and keeps them there.
function setShadow(ctx: Context2D, color: string, blur: number, dx: number, dy: number): void {
  const m = ctx.getTransform();
  ctx.shadowColor = color;
  ctx.shadowBlur = Math.max(0, blur) * Math.sqrt(Math.abs(m.a * m.d - m.b * m.c));
  ctx.shadowOffsetX = m.a * dx + m.c * dy;
  ctx.shadowOffsetY = m.b * dx + m.d * dy;
}

/**
 * `looked` finds a photo's picture under a look; `kept`: the pictures as the
 * drawing before resampled them, for a redraw of the same side.
 */
export function paint(
  target: Context2D,
  list: unknown[],
  images: ImageMap = new Map(),
  looked?: LookedPicture,
  kept?: ScaledPictures,
): void {
  kept?.begin();
  let ctx = target;
  // The contexts under the open layers; each layer is a transparent canvas
  // of its context's size with the same transform, put down through its clip.
  const under: Context2D[] = [];
  for (const raw of list) {
    const op = raw as Op;
    switch (op[0]) {
      case "save":
        ctx.save();
        break;
      case "restore":
        ctx.restore();
        break;
      case "translate":
        ctx.translate(Number(op[1]), Number(op[2]));
        break;
      case "rotate":
        ctx.rotate(Number(op[1]));
        break;
      case "scale":
        ctx.scale(Number(op[1]), Number(op[2]));
        break;
      case "fill":
        ctx.fillStyle = String(op[2]);
        ctx.fill(pathOf(op[1]));
        break;
      case "stroke": {
        ctx.strokeStyle = String(op[2]);
        ctx.lineWidth = Number(op[3]);
        ctx.setLineDash(Array.isArray(op[4]) ? op[4].map(Number) : []);
        const round = Number(op[5]) === 1;
        ctx.lineCap = round ? "round" : "butt";
        ctx.lineJoin = round ? "round" : "miter";
        ctx.stroke(pathOf(op[1]));
        ctx.setLineDash([]);
        ctx.lineCap = "butt";
        ctx.lineJoin = "miter";
        break;
      }
      case "clip":
        ctx.clip(pathOf(op[1]));
        break;
      case "text": {
        const [, text, x, y, family, weight, italic, size, color, align, baseline, spacing] = op;
        ctx.font = cssFont(String(family), Number(weight), Number(italic) === 1, Number(size));
        ctx.fillStyle = String(color);
        ctx.textAlign = ALIGN[String(align)] ?? "left";
        ctx.textBaseline = BASELINE[String(baseline)] ?? "alphabetic";
        ctx.letterSpacing = `${Number(spacing) || 0}px`;
        ctx.fillText(String(text), Number(x), Number(y));
        ctx.letterSpacing = "0px";
        break;
      }
      case "image": {
        const [, id, source, look, x, y, w, h] = op;
        const code = String(source) as ImageSourceCode;
        let img: CanvasImageSource | undefined;
        if (look && looked) {
          const m = ctx.getTransform();
          img = looked(String(id), code, String(look), Math.abs(Number(w)) * Math.hypot(m.a, m.b));
        }
        img ??= images.get(imageKey(String(id), code, looked ? "" : String(look ?? "")));
        if (img) {
          // Halved copies when drawn much smaller, as the native painter does.
          ctx.imageSmoothingQuality = "medium";
          if (kept) kept.draw(ctx, img, Number(x), Number(y), Number(w), Number(h));
          else ctx.drawImage(img, Number(x), Number(y), Number(w), Number(h));
        }
        break;
      }
      case "alpha":
        ctx.globalAlpha = Number(op[1]);
        break;
      case "shadow":
        setShadow(ctx, String(op[1]), Number(op[2]), Number(op[3]), Number(op[4]));
        break;
      case "erase":
        ctx.globalCompositeOperation = Number(op[1]) === 1 ? "destination-out" : "source-over";
        break;
      case "layer": {
        const layer = new OffscreenCanvas(Math.max(1, ctx.canvas.width), Math.max(1, ctx.canvas.height));
        const lctx = layer.getContext("2d");
        if (!lctx) throw new Error("No 2D context for a drawing layer");
        lctx.setTransform(ctx.getTransform());
        under.push(ctx);
        ctx = lctx;
        break;
      }
      case "endLayer": {
        const below = under.pop();
        if (!below) break;
        const layer = ctx.canvas;
        ctx = below;
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.drawImage(layer, 0, 0);
        ctx.restore();
        break;
      }
      default:
        throw new Error(`Unknown drawing operation ${String(op[0])}`);
    }
  }
}
