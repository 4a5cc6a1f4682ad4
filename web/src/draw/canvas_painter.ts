// Replays one of the engine's draw lists on a canvas. The list is a JSON
// array of operations; paths are flat arrays of verbs and numbers.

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

export function paint(ctx: CanvasRenderingContext2D, list: unknown[]): void {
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
        ctx.stroke(pathOf(op[1]));
        ctx.setLineDash([]);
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
      default:
        throw new Error(`Unknown drawing operation ${String(op[0])}`);
    }
  }
}
