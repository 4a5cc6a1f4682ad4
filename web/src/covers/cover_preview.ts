// The covers window's preview: the grid of covers with the photo over it,
// either as the plan (the photo through each cover's rounded window) or as
// what is applied (each sheet's front cover page as the sheet draws it).
import { imageKey } from "../draw/canvas_painter";
import { photoPictures } from "../editor/photo_images";
import { photoCorners, type Split } from "./cover_moves";

export interface CoverAt {
  sheet: number;
  side: number;
  panel: number;
}

/** What the engine says of the settings (the view covers.plan). */
export interface Plan {
  RW: number;
  RH: number;
  MW: number;
  MH: number;
  nw: number;
  nh: number;
  fit: number;
  info: string;
  size: string;
  dpi: string;
  low: boolean;
  covers: CoverAt[];
  marked: number;
}

const GROUND = "#FBF3E4";
const CELL = "#bbb";
const OUTLINE = "#1E1A16";
const PINK = "#FF2D95";
const TEAL = "#2F9E8F";
/** Handles are this many screen points on a side. */
export const HANDLE_PT = 8;

/** The preview's scale (pixels per mm), margin (mm) and canvas size. */
export interface Frame {
  k: number;
  margin: number;
  w: number;
  h: number;
}

export function previewFrame(p: Plan, s: Split): Frame {
  const k = Math.min(2200 / (s.C * p.RW), 1500 / (s.R * p.RH));
  const margin = 0.07 * Math.max(p.MW, p.MH);
  return { k, margin, w: Math.round((p.MW + 2 * margin) * k), h: Math.round((p.MH + 2 * margin) * k) };
}

/** Millimetres per photo pixel. */
export function photoScale(p: Plan, s: Split): number {
  return Math.max(p.MW / p.nw, p.MH / p.nh) * s.zm;
}

function photoPicture(id: string): CanvasImageSource | undefined {
  const pics = photoPictures();
  return pics.get(imageKey(id, "p")) ?? pics.get(imageKey(id, "f")) ?? pics.get(imageKey(id, "t"));
}

function drawPhoto(ctx: CanvasRenderingContext2D, p: Plan, s: Split, k: number): void {
  const pic = photoPicture(s.id);
  if (!pic) return;
  const K = photoScale(p, s);
  ctx.save();
  ctx.translate((p.MW / 2 + s.ox * p.MW) * k, (p.MH / 2 + s.oy * p.MH) * k);
  ctx.rotate((s.rt * Math.PI) / 180);
  const w = p.nw * K * k, h = p.nh * K * k;
  ctx.drawImage(pic, -w / 2, -h / 2, w, h);
  ctx.restore();
}

export interface PreviewMarks {
  /** false: what is applied; true: the plan after a change. */
  planned: boolean;
  snapX: boolean;
  snapY: boolean;
  /** Canvas pixels per screen point. */
  px: number;
  /** Each used cover's page as drawn from its sheet, in sheet order. */
  pages: (CanvasImageSource | null)[];
}

export function drawPreview(canvas: HTMLCanvasElement, p: Plan, s: Split, m: PreviewMarks): void {
  const f = previewFrame(p, s);
  if (canvas.width !== f.w) canvas.width = f.w;
  if (canvas.height !== f.h) canvas.height = f.h;
  const ctx = canvas.getContext("2d");
  if (!ctx) return;
  const { k } = f;
  const W = p.MW * k, H = p.MH * k, cw = p.RW * k, ch = p.RH * k;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = GROUND;
  ctx.fillRect(0, 0, f.w, f.h);
  ctx.translate(f.margin * k, f.margin * k);
  // The whole photo faintly, so what falls outside the grid shows.
  ctx.globalAlpha = 0.25;
  drawPhoto(ctx, p, s, k);
  ctx.globalAlpha = 1;
  ctx.fillStyle = "#ffffff";
  ctx.fillRect(0, 0, W, H);
  if (m.planned) {
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, W, H);
    ctx.clip();
    drawPhoto(ctx, p, s, k);
    ctx.restore();
    const inset = s.b * k;
    const ww = Math.max(1, cw - 2 * inset), wh = Math.max(1, ch - 2 * inset);
    const r = Math.min(s.rd * k, ww / 2, wh / 2);
    ctx.fillStyle = "#ffffff";
    for (let row = 0; row < s.R; row++)
      for (let col = 0; col < s.C; col++) {
        const x = col * cw, y = row * ch;
        const cover = new Path2D();
        cover.rect(x, y, cw, ch);
        cover.roundRect(x + inset, y + inset, ww, wh, r);
        ctx.fill(cover, "evenodd");
      }
  } else {
    for (let i = 0; i < s.C * s.R; i++) {
      const x = (i % s.C) * cw, y = Math.floor(i / s.C) * ch;
      const page = m.pages[i];
      if (page) ctx.drawImage(page, x, y, cw, ch);
      else {
        ctx.fillStyle = GROUND;
        ctx.fillRect(x, y, cw, ch);
      }
    }
  }
  ctx.strokeStyle = CELL;
  ctx.lineWidth = m.px;
  for (let col = 1; col < s.C; col++) line(ctx, col * cw, 0, col * cw, H);
  for (let row = 1; row < s.R; row++) line(ctx, 0, row * ch, W, row * ch);
  ctx.strokeStyle = OUTLINE;
  ctx.lineWidth = 2 * m.px;
  ctx.strokeRect(0, 0, W, H);
  ctx.strokeStyle = PINK;
  ctx.lineWidth = 1.5 * m.px;
  if (m.snapX) line(ctx, W / 2, 0, W / 2, H);
  if (m.snapY) line(ctx, 0, H / 2, W, H / 2);
  const half = (HANDLE_PT * m.px) / 2;
  ctx.fillStyle = "#ffffff";
  ctx.strokeStyle = TEAL;
  ctx.lineWidth = 1.5 * m.px;
  for (const [x, y] of photoCorners(s, p.nw, p.nh, p.MW, p.MH, photoScale(p, s))) {
    ctx.fillRect(x * k - half, y * k - half, 2 * half, 2 * half);
    ctx.strokeRect(x * k - half, y * k - half, 2 * half, 2 * half);
  }
}

function line(ctx: CanvasRenderingContext2D, x1: number, y1: number, x2: number, y2: number): void {
  ctx.beginPath();
  ctx.moveTo(x1, y1);
  ctx.lineTo(x2, y2);
  ctx.stroke();
}
