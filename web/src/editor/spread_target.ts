// The join of two pages under the pointer, where a carried photo would run
// across both: on a sheet as it prints (Sheet view) or between two pages
// shown side by side (Spreads, All pages). The engine decides; this gathers
// what lies under the pointer for it.
import { view } from "../api/engine";
import { pageViewShown } from "./view_mode";
import { shownPages } from "./page_surfaces";
import { surfaceOf } from "./redraw";
import { viewTurned } from "./view_turn";
import { editorView } from "./zines";

export interface PageRef {
  sheet: number;
  side: number;
  panel: number;
}

/** One of the two pages as it shows on screen: its box in client points and its turn there. */
export interface ShownHalf {
  page: PageRef;
  box: { left: number; top: number; width: number; height: number };
  turn: number;
}

export interface SpreadTarget {
  pages: [PageRef, PageRef];
  caption: string;
  halves: [ShownHalf, ShownHalf];
  /** The pair's identity: its left page. */
  key: string;
}

interface SheetJoin {
  pages: [PageRef, PageRef];
  caption: string;
  panels?: { x: number; y: number; w: number; h: number; turn: number }[];
}

function keyOf(p: PageRef): string {
  return `${p.sheet}/${p.side}/${p.panel}`;
}

function onPages(x: number, y: number): SpreadTarget | null {
  const shown = shownPages();
  const join = view<SheetJoin | null>("spread.target", {
    x,
    y,
    shown: shown.map(({ page, box }) => ({
      sheet: page.sheet,
      side: page.side,
      panel: page.panel,
      x: box.left,
      y: box.top,
      w: box.width,
      h: box.height,
    })),
  });
  if (!join) return null;
  const half = (p: PageRef): ShownHalf | null => {
    const s = shown.find(({ page }) => keyOf(page) === keyOf(p));
    return s ? { page: p, box: s.box, turn: 0 } : null;
  };
  const a = half(join.pages[0]);
  const b = half(join.pages[1]);
  return a && b ? { pages: join.pages, caption: join.caption, halves: [a, b], key: keyOf(join.pages[0]) } : null;
}

function sheetUnder(x: number, y: number): number | null {
  const el = document.elementFromPoint(x, y);
  const block = el instanceof HTMLCanvasElement ? el.closest<HTMLElement>(".sheet[data-sheet]") : null;
  return block ? Number(block.dataset.sheet) : null;
}

function onSheet(x: number, y: number): SpreadTarget | null {
  const sheet = sheetUnder(x, y);
  const s = sheet === null ? null : surfaceOf(sheet);
  if (sheet === null || !s) return null;
  const r = s.canvas.getBoundingClientRect();
  if (r.width <= 0 || r.height <= 0) return null;
  const turned = viewTurned.value;
  const sx = s.size.pxW / r.width;
  const sy = s.size.pxH / r.height;
  let px = (x - r.left) * sx;
  let py = (y - r.top) * sy;
  // A turned view shows the sheet turned about its centre.
  if (turned) {
    px = s.size.pxW - px;
    py = s.size.pxH - py;
  }
  const side = editorView().sheets[sheet]?.side ?? 0;
  const join = view<SheetJoin | null>("spread.target", {
    sheet,
    side,
    W: s.size.pxW,
    H: s.size.pxH,
    k: s.size.density,
    x: px,
    y: py,
  });
  if (!join?.panels) return null;
  const halves = join.panels.map((p, i): ShownHalf => {
    const left = turned ? s.size.pxW - p.x - p.w : p.x;
    const top = turned ? s.size.pxH - p.y - p.h : p.y;
    return {
      page: join.pages[i]!,
      box: { left: r.left + left / sx, top: r.top + top / sy, width: p.w / sx, height: p.h / sy },
      turn: (p.turn + (turned ? 180 : 0)) % 360,
    };
  });
  return { pages: join.pages, caption: join.caption, halves: [halves[0]!, halves[1]!], key: keyOf(join.pages[0]) };
}

/** The join under a client point, or null where no two pages visibly meet. */
export function spreadTarget(x: number, y: number): SpreadTarget | null {
  try {
    return pageViewShown() ? onPages(x, y) : onSheet(x, y);
  } catch {
    return null; // no zine open
  }
}
