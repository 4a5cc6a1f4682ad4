// The selected text as the page reads it from the engine, shared by its
// side-panel section and its in-place editor on the sheet.
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { markAll } from "./redraw";
import { askForFaces } from "./text_fonts";

interface Range {
  min: number;
  max: number;
  step: number;
}

export interface TextView {
  text: number;
  header: string;
  line: string;
  t: string;
  font: string;
  w: number;
  fs: number;
  ls: number;
  rot: number;
  col: string;
  bg: boolean;
  bgc: string;
  bga: number;
  bgp: number;
  bgr: number;
  on: boolean;
  sc: string;
  sa: number;
  sg: number;
  sd: number;
  sb: number;
  fonts: { family: string; label: string }[];
  weights: { w: number; label: string }[];
  ranges: Record<string, Range>;
  box: { w: number; h: number };
  x: number;
  y: number;
  pw: number;
  ph: number;
  sheet: number;
}

/** The selected text as its section shows it, or null. */
export function textView(): TextView | null {
  void revision.value;
  try {
    return view<TextView | null>("panel.text");
  } catch {
    return null; // no zine open
  }
}

/** Asks for a face and redraws the sheets once it has loaded. */
export function askFace(family: string, weight: number): void {
  const fam = family.replace(/["\\]/g, "");
  void askForFaces([`${weight} 16px "${fam}"`], markAll);
}
