// What the Filters window shows of the looks, as the engine lays it out: the
// cards of the presets and own filters in their groups, and the editor's
// parameters for one entry of the working stack.
import { view } from "../api/engine";
import { revision } from "../api/revision";
import type { StackEntry } from "./working_stack";

export interface LookCard {
  id: string;
  n: string;
  d: string;
  p: Record<string, unknown>;
  favourite: boolean;
  own: boolean;
}

export interface CardGroup {
  title: string;
  own: boolean;
  cards: LookCard[];
}

export interface LookParam {
  k: string;
  label: string;
  kind: "slider" | "switch" | "colour";
  min: number;
  max: number;
  step: number;
  mult?: number;
  unit: string;
  neutral: unknown;
}

export interface EditorInfo {
  groups: { title: string; params: LookParam[] }[];
  p: Record<string, unknown>; // the entry's parameters as the editor shows them
  hidden: boolean;
  own: boolean;
  from: string;
  stored: Record<string, unknown> | null;
}

/** The cards in their groups, favourites first. */
export function filterCards(): CardGroup[] {
  void revision.value;
  return view<CardGroup[]>("filters.cards");
}

/** The editor's sliders for one entry and what it came from. */
export function lookParams(entry: StackEntry): EditorInfo {
  void revision.value;
  return view<EditorInfo>("filters.editor", { entry });
}
