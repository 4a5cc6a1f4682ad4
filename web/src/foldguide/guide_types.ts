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
}

export interface GuideFrame {
  /** Four corners of each panel, x y z each, counter-clockwise seen from its front. */
  panels: number[][];
  step?: number;
  /** How far the camera has glided from the step before's view to this step's. */
  glide?: number;
}
