// The panels' faces, painted once into one picture: two tiles per panel
// (front, back), eight to a row, each with its page label turned as it
// prints, so that the paper on screen reads as the printed sheet does.
import { Tx } from "../i18n/tx";
import type { Guide, GuideFace } from "./guide_types";

export const TILE_W = 160;
const PER_ROW = 8;

export interface Atlas {
  canvas: HTMLCanvasElement;
  tileH: number;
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

function paintTile(ctx: CanvasRenderingContext2D, x: number, y: number, h: number, face: GuideFace, back: boolean, spine: boolean): void {
  ctx.save();
  ctx.translate(x, y);
  ctx.fillStyle = back ? "#F3EADB" : "#FFFDF8";
  ctx.fillRect(0, 0, TILE_W, h);
  const turned = face.turn % 360 === 180;
  if (spine) {
    ctx.fillStyle = "#E5472F";
    ctx.fillRect(0, 0, TILE_W, h);
  } else if (face.label) {
    ctx.fillStyle = back ? (turned ? "rgba(242,182,50,0.4)" : "rgba(47,158,143,0.18)") : turned ? "#F2B632" : "#9ad4cb";
    ctx.fillRect(7, 7, TILE_W - 14, h - 14);
    ctx.save();
    ctx.translate(TILE_W / 2, h / 2);
    ctx.rotate((face.turn * Math.PI) / 180);
    const label = Tx(face.label);
    const size = label.length > 3 ? Math.min(30, 240 / label.length) : 52;
    ctx.font = `600 ${size}px Fraunces, serif`;
    ctx.fillStyle = "#1E1A16";
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.fillText(label, 0, 0);
    ctx.restore();
  }
  ctx.strokeStyle = "rgba(30,26,22,0.25)";
  ctx.lineWidth = 2;
  ctx.strokeRect(1, 1, TILE_W - 2, h - 2);
  ctx.restore();
}

export function paintAtlas(guide: Guide, atlas?: Atlas): Atlas {
  const tileH = Math.max(8, Math.round(TILE_W * guide.hp));
  const tiles = guide.panels.length * 2;
  const canvas = atlas?.canvas ?? document.createElement("canvas");
  canvas.width = TILE_W * PER_ROW;
  canvas.height = tileH * Math.ceil(tiles / PER_ROW);
  const ctx = canvas.getContext("2d") as CanvasRenderingContext2D;
  guide.panels.forEach((p, i) => {
    for (const back of [false, true]) {
      const k = 2 * i + (back ? 1 : 0);
      paintTile(ctx, (k % PER_ROW) * TILE_W, Math.floor(k / PER_ROW) * tileH, tileH, back ? p.back : p.front, back, p.spine && !back);
    }
  });
  return { canvas, tileH };
}
