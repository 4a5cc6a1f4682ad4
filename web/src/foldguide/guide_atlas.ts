// The panels' faces, painted into one picture: two tiles per panel (front,
// back), eight to a row. Each face wears its cell of the user's printed side
// with a badge naming its page, or a big page number, turned as it prints;
// over them the creases and cuts of the moment, so that the paper on screen
// reads as the printed sheet does.
import { Tx } from "../i18n/tx";
import type { Guide, GuideFace, GuideMark, SidePart } from "./guide_types";

export const TILE_W = 160;
const PER_ROW = 8;
const INK = "#1E1A16";

/** The user's printed sides, drawn once, and the part of one each panel face copies. */
export interface Wear {
  sides: (CanvasImageSource | null)[];
  faces: [SidePart | null, SidePart | null][];
}

export interface Atlas {
  canvas: HTMLCanvasElement;
  tileH: number;
  /** The faces without marks, so that new marks cost one copy. */
  faces: HTMLCanvasElement;
}

/** Where tile k lies, in texture coordinates: [u0, v0, u1, v1] (v0 the top). */
export function tileBox(atlas: Atlas, k: number): [number, number, number, number] {
  const col = k % PER_ROW;
  const row = Math.floor(k / PER_ROW);
  const w = atlas.canvas.width;
  const h = atlas.canvas.height;
  // One pixel in from every edge, so neighbouring tiles never bleed in.
  return [(col * TILE_W + 1) / w, (row * atlas.tileH + 1) / h, ((col + 1) * TILE_W - 1) / w, ((row + 1) * atlas.tileH - 1) / h];
}

function turnedLabel(ctx: CanvasRenderingContext2D, face: GuideFace, x: number, y: number, draw: (label: string) => void): void {
  ctx.save();
  ctx.translate(x, y);
  ctx.rotate((face.turn * Math.PI) / 180);
  draw(Tx(face.label));
  ctx.restore();
}

// Big page numbers on a coloured inset: amber where the page prints upside down.
function numberFace(ctx: CanvasRenderingContext2D, h: number, face: GuideFace, back: boolean): void {
  const turned = face.turn % 360 === 180;
  ctx.fillStyle = back ? (turned ? "rgba(242,182,50,0.4)" : "rgba(47,158,143,0.18)") : turned ? "#F2B632" : "#9ad4cb";
  ctx.fillRect(7, 7, TILE_W - 14, h - 14);
  turnedLabel(ctx, face, TILE_W / 2, h / 2, (label) => {
    const size = label.length > 3 ? Math.min(30, 240 / label.length) : 52;
    ctx.font = `600 ${size}px Fraunces, serif`;
    ctx.fillStyle = INK;
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.fillText(label, 0, 0);
  });
}

// The page's name in a small badge near the tile's top edge (its bottom edge
// when the page prints upside down), over the user's picture.
function badge(ctx: CanvasRenderingContext2D, h: number, face: GuideFace): void {
  const below = face.turn % 360 === 180 ? h - 22 : 22;
  turnedLabel(ctx, face, TILE_W / 2, below, (label) => {
    ctx.beginPath();
    if (label.length <= 2) {
      ctx.arc(0, 0, 15, 0, 2 * Math.PI);
    } else {
      const w = 0.56 * TILE_W;
      ctx.roundRect(-w / 2, -12, w, 24, 12);
    }
    ctx.fillStyle = "#FBF3E4";
    ctx.fill();
    ctx.lineWidth = 2;
    ctx.strokeStyle = INK;
    ctx.stroke();
    ctx.font = `600 ${label.length > 3 ? 13 : 17}px Fraunces, serif`;
    ctx.fillStyle = INK;
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.fillText(label, 0, 1);
  });
}

function paintTile(ctx: CanvasRenderingContext2D, h: number, face: GuideFace, back: boolean, spine: string | null, worn: { from: CanvasImageSource; part: SidePart } | null, wearing: boolean): void {
  ctx.fillStyle = back ? "#F3EADB" : "#FFFDF8";
  ctx.fillRect(0, 0, TILE_W, h);
  if (worn) {
    const { from, part } = worn;
    const w = (from as HTMLCanvasElement).width;
    const fh = (from as HTMLCanvasElement).height;
    ctx.drawImage(from, part.x * w, part.y * fh, part.w * w, part.h * fh, 0, 0, TILE_W, h);
  } else if (spine) {
    ctx.fillStyle = spine;
    ctx.fillRect(0, 0, TILE_W, h);
  }
  if (face.label) {
    if (wearing) badge(ctx, h, face);
    else numberFace(ctx, h, face, back);
  }
  ctx.strokeStyle = "rgba(30,26,22,0.25)";
  ctx.lineWidth = 2;
  ctx.strokeRect(1, 1, TILE_W - 2, h - 2);
}

const MARK_STYLE: Record<GuideMark["style"], { colour: string; dash: number[] }> = {
  flat: { colour: "rgba(30,26,22,0.2)", dash: [3, 5] },
  mountain: { colour: INK, dash: [10, 4, 2, 4] },
  valley: { colour: "#2F9E8F", dash: [7, 5] },
  cut: { colour: "#E5472F", dash: [] },
};

function at(k: number, tileH: number): [number, number] {
  return [(k % PER_ROW) * TILE_W, Math.floor(k / PER_ROW) * tileH];
}

/** How the faces are dressed: in the user's pages (`wear`), and the spine strip in its sheet's colour. */
export interface Dress {
  wear?: Wear;
  spineColour?: string;
}

/** Paints every face once. */
export function paintAtlas(guide: Guide, dress: Dress, atlas?: Atlas): Atlas {
  const { wear, spineColour = "#E5472F" } = dress;
  const tileH = Math.max(8, Math.round(TILE_W * guide.hp));
  const tiles = guide.panels.length * 2;
  const faces = atlas?.faces ?? document.createElement("canvas");
  faces.width = TILE_W * PER_ROW;
  faces.height = tileH * Math.ceil(tiles / PER_ROW);
  const ctx = faces.getContext("2d") as CanvasRenderingContext2D;
  guide.panels.forEach((p, i) => {
    for (const back of [false, true]) {
      const k = 2 * i + (back ? 1 : 0);
      const part = wear?.faces[i]?.[back ? 1 : 0] ?? null;
      const from = part ? wear?.sides[part.side] : null;
      ctx.save();
      ctx.translate(...at(k, tileH));
      paintTile(ctx, tileH, back ? p.back : p.front, back, p.spine && !back ? spineColour : null, from && part ? { from, part } : null, !!wear);
      ctx.restore();
    }
  });
  const canvas = atlas?.canvas ?? document.createElement("canvas");
  canvas.width = faces.width;
  canvas.height = faces.height;
  return { canvas, tileH, faces };
}

/** The faces again with the creases and cuts of one moment over them. */
export function markAtlas(atlas: Atlas, marks: GuideMark[]): void {
  const ctx = atlas.canvas.getContext("2d") as CanvasRenderingContext2D;
  ctx.clearRect(0, 0, atlas.canvas.width, atlas.canvas.height);
  ctx.drawImage(atlas.faces, 0, 0);
  ctx.lineCap = "butt";
  for (const m of marks) {
    const [x, y] = at(m.tile, atlas.tileH);
    const style = MARK_STYLE[m.style];
    const [x1, y1, x2, y2] = m.line;
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, TILE_W, atlas.tileH);
    ctx.clip();
    ctx.strokeStyle = style.colour;
    ctx.lineWidth = m.width;
    ctx.setLineDash(style.dash);
    ctx.beginPath();
    ctx.moveTo(x + x1 * TILE_W, y + y1 * atlas.tileH);
    ctx.lineTo(x + x2 * TILE_W, y + y2 * atlas.tileH);
    ctx.stroke();
    ctx.restore();
  }
}
