// What the engine tells the fold guide (views foldGuide and foldGuide.frame).

export interface GuideFace {
  label: string;
  turn: number;
}

export interface GuidePanel {
  c: number;
  r: number;
  f0: number;
  f1: number;
  spine: boolean;
  front: GuideFace;
  back: GuideFace;
}

export interface GuideCamera {
  centre: [number, number, number];
  radius: number;
  elevation: number;
  azimuth: number;
}

export interface Guide {
  steps: { caption: string; cut: boolean }[];
  panels: GuidePanel[];
  hp: number;
  tk: number;
  /** What the camera takes in during each step. */
  fits: GuideCamera[];
  flip: { labels: string[]; opensOut: boolean; fit: GuideCamera } | null;
  /** The edge of the folded zine its leaves turn about. */
  binding: "left" | "right" | "bottom" | "top";
}

export interface GuideFrame {
  /** Four corners of each panel, x y z each, counter-clockwise seen from its front. */
  panels: number[][];
  step?: number;
  /** The step's motion so far, 0 … 1. */
  u?: number;
  /** How far the camera has glided from the step before's view to this step's. */
  glide?: number;
}

/** A crease or cut on one tile, in fractions of the tile (y down); a growing cut runs from its start. */
export interface GuideMark {
  tile: number;
  line: [number, number, number, number];
  style: "flat" | "valley" | "mountain" | "cut";
  width: number;
}

/** A part of a drawn side, in fractions of it. */
export interface SidePart {
  side: number;
  x: number;
  y: number;
  w: number;
  h: number;
}

/** What the guide of a sheet of the open zine wears (view foldGuide.sheet). */
export interface SheetGuide {
  guide: { fold: string; vi: number; aspect: number; pw: number; spine: number; spineColour?: string };
  sides: number[];
  dpi: number;
  w: number;
  h: number;
  faces: [SidePart | null, SidePart | null][];
  trim: boolean;
  /** The sheet's height over its width, for the flat diagram. */
  ratio: number;
  printedSides: number;
  /** How to print and fold the sheet, for its orientation. */
  instructions: string;
}
