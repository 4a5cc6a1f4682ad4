// The first-time guide's steps, in order: where each points (the first of
// its targets that shows wins), where its flag would rather sit, what it
// says, and when the screen shows it was done.
import { view } from "../api/engine";
import { currentSelection } from "../editor/panel/selection_section";
import { startPageShown, tabsView } from "../editor/zines";
import type { Side } from "./flag_place";

export interface Step {
  id: string;
  /** CSS selectors, most wanted first. */
  targets: readonly string[];
  sides: readonly Side[];
  heading: string;
  body: string;
  /** Shown only while a zine is edited, with Next. */
  guide?: boolean;
  /** Done when its target is clicked. */
  click?: boolean;
  done?: () => boolean;
}

const editing = () => !startPageShown(tabsView());
const pictures = () => (editing() ? view<{ used: boolean }[]>("pictures.list") : []);
const shows = (selector: string) => {
  const el = document.querySelector<HTMLElement>(selector);
  return !!el && el.getClientRects().length > 0;
};

const PAGE_OR_SHEET = [".page-canvas", ".sheet-canvas", ".stage.editing"];

// Headings and bodies are the English keys; the flag shows them through Tx.
export const STEPS: readonly Step[] = [
  {
    id: "start",
    targets: [".start-a-zine"],
    sides: ["below"],
    heading: "Make your first zine",
    body: "Pick a fold, then add photos or a whole folder.",
    done: () => shows(".chooser .start-zine") || editing(),
  },
  {
    id: "fold",
    targets: [".chooser .start-zine"],
    sides: ["right", "above"],
    heading: "Pick a fold",
    body: "Each one turns a sheet of paper into a different zine. Then Start zine.",
    done: editing,
  },
  {
    id: "add",
    targets: [".pictures-add"],
    sides: ["left", "below"],
    heading: "Add your photos",
    body: "Add photos or a folder.",
    done: () => pictures().length > 0,
  },
  {
    id: "place",
    targets: [".pictures-list li"],
    sides: ["left"],
    heading: "Drag a photo onto a page",
    body: "Or use Fill zine with photos to lay them all out at once.",
    done: () => pictures().some((p) => p.used),
  },
  {
    id: "select",
    targets: PAGE_OR_SHEET,
    sides: ["above", "below", "right"],
    heading: "Select a photo",
    body: "Click a photo to select it. Drag the dotted grip on a sheet tab to reorder sheets.",
    guide: true,
    done: () => editing() && currentSelection()?.panel !== undefined,
  },
  {
    id: "crop",
    targets: PAGE_OR_SHEET,
    sides: ["above", "below", "right"],
    heading: "Adjust the crop",
    body: "Drag the photo inside its frame. Hold Alt and scroll to zoom.",
    guide: true,
  },
  {
    id: "lay",
    targets: [".page-section h3", ".side-panel"],
    sides: ["left", "above", "below"],
    heading: "Layout",
    body: "Choose the paper and adjust the spacing between photos.",
    guide: true,
  },
  {
    id: "pic",
    targets: ["[data-pictures] h3", ".side-panel"],
    sides: ["left", "above", "below"],
    heading: "Pictures",
    body: "Drag another photo onto a frame to replace its picture.",
    guide: true,
  },
  {
    id: "txt",
    targets: [".add-text", ".side-panel"],
    sides: ["left", "above", "below"],
    heading: "Text",
    body: "Select a photo and press T to type a caption.",
    guide: true,
  },
  {
    id: "fx",
    targets: [".filters-section h3", ".side-panel"],
    sides: ["left", "above", "below"],
    heading: "Filters",
    body: "Apply a look to one photo, a sheet or the whole zine.",
    guide: true,
  },
  {
    id: "share",
    targets: [".sheet-export"],
    sides: ["below", "left"],
    heading: "When it looks right",
    body: "Export a PDF here. Fold guide shows how to fold your sheet.",
    click: true,
  },
];
