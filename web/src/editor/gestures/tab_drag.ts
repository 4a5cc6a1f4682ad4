// Reordering a row of tabs with the pointer. After a few points of movement
// a copy of the tab follows the pointer and a mark shows where it will land;
// near either end the row scrolls; too far above or below there is no
// target; Escape or leaving the window cancels.

const THRESHOLD = 5;
const EDGE = 22;
const EDGE_STEP = 7;
const OFF_ROW = 8;
const SLIDE_MS = 170;

export interface TabDragOptions {
  /** The scrolling row that holds the tabs. */
  row: HTMLElement;
  /** The dragged tab; every tab of the row carries data-tab-index. */
  tab: HTMLElement;
  from: number;
  onMove: (from: number, to: number) => void;
}

function tabsOf(row: HTMLElement): HTMLElement[] {
  return Array.from(row.querySelectorAll<HTMLElement>("[data-tab-index]"));
}

/** The place the tab would go for a pointer at x, y, or null when there is none. */
export function dropTarget(row: HTMLElement, from: number, x: number, y: number): number | null {
  const r = row.getBoundingClientRect();
  if (y < r.top - OFF_ROW || y > r.bottom + OFF_ROW) return null;
  let best: number | null = null;
  let bestDistance = Infinity;
  for (const t of tabsOf(row)) {
    const b = t.getBoundingClientRect();
    const distance = x < b.left ? b.left - x : x > b.right ? x - b.right : 0;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = Number(t.dataset.tabIndex);
    }
  }
  return best === from ? null : best;
}

let suppressClick = false;

/** True once for the click that ends a drag, so that it does not also act as a click. */
export function clickEndsDrag(): boolean {
  const s = suppressClick;
  suppressClick = false;
  return s;
}

/** Starts following a pointer that went down on a tab. */
export function startTabDrag(down: PointerEvent, o: TabDragOptions): void {
  if (down.button !== 0) return;
  const startX = down.clientX;
  const startY = down.clientY;
  let x = startX;
  let y = startY;
  let dragging = false;
  let ghost: HTMLElement | null = null;
  let mark: HTMLElement | null = null;
  let target: number | null = null;
  let frame = 0;
  const tabRect = o.tab.getBoundingClientRect();
  const grabX = startX - tabRect.left;
  const grabY = startY - tabRect.top;

  const place = () => {
    if (ghost) {
      ghost.style.left = `${x - grabX}px`;
      ghost.style.top = `${y - grabY}px`;
    }
    target = dropTarget(o.row, o.from, x, y);
    if (!mark) return;
    const t = target === null ? null : tabsOf(o.row).find((e) => Number(e.dataset.tabIndex) === target);
    if (!t || target === null) {
      mark.style.display = "none";
      return;
    }
    const b = t.getBoundingClientRect();
    const r = o.row.getBoundingClientRect();
    // Moving right the tab goes after the one under the pointer, moving left before it.
    const at = target > o.from ? b.right : b.left;
    mark.style.display = "block";
    mark.style.left = `${at - 1.5}px`;
    mark.style.top = `${r.top + 3}px`;
    mark.style.height = `${r.height - 6}px`;
  };

  const scrollEdges = () => {
    frame = 0;
    if (!dragging) return;
    const r = o.row.getBoundingClientRect();
    const before = o.row.scrollLeft;
    if (x < r.left + EDGE) o.row.scrollLeft -= EDGE_STEP;
    else if (x > r.right - EDGE) o.row.scrollLeft += EDGE_STEP;
    if (o.row.scrollLeft !== before) place();
    frame = requestAnimationFrame(scrollEdges);
  };

  const begin = () => {
    dragging = true;
    ghost = o.tab.cloneNode(true) as HTMLElement;
    ghost.classList.add("tab-ghost");
    ghost.removeAttribute("data-tab-index");
    ghost.setAttribute("aria-hidden", "true");
    ghost.style.width = `${tabRect.width}px`;
    ghost.style.height = `${tabRect.height}px`;
    document.body.append(ghost);
    mark = document.createElement("div");
    mark.className = "tab-mark";
    document.body.append(mark);
    o.tab.classList.add("drag-source");
    document.documentElement.classList.add("tab-dragging");
    frame = requestAnimationFrame(scrollEdges);
  };

  const end = (commit: boolean) => {
    window.removeEventListener("pointermove", onMove, true);
    window.removeEventListener("pointerup", onUp, true);
    window.removeEventListener("pointercancel", onCancel, true);
    window.removeEventListener("pointerout", onOut, true);
    window.removeEventListener("keydown", onKey, true);
    window.removeEventListener("blur", onCancel);
    if (frame) cancelAnimationFrame(frame);
    ghost?.remove();
    mark?.remove();
    o.tab.classList.remove("drag-source");
    document.documentElement.classList.remove("tab-dragging");
    if (dragging) {
      suppressClick = true;
      // A click follows only a release over the tab itself; forget it otherwise.
      window.setTimeout(() => (suppressClick = false), 0);
    }
    if (commit && dragging && target !== null && target !== o.from) o.onMove(o.from, target);
  };

  const onMove = (e: PointerEvent) => {
    if (e.pointerId !== down.pointerId) return;
    x = e.clientX;
    y = e.clientY;
    if (!dragging) {
      if (Math.hypot(x - startX, y - startY) <= THRESHOLD) return;
      begin();
    }
    e.preventDefault();
    place();
  };
  const onUp = (e: PointerEvent) => {
    if (e.pointerId === down.pointerId) end(true);
  };
  const onCancel = () => end(false);
  const onOut = (e: PointerEvent) => {
    if (e.relatedTarget === null && dragging) end(false);
  };
  const onKey = (e: KeyboardEvent) => {
    if (e.key !== "Escape" || !dragging) return;
    e.preventDefault();
    e.stopPropagation();
    end(false);
  };

  window.addEventListener("pointermove", onMove, true);
  window.addEventListener("pointerup", onUp, true);
  window.addEventListener("pointercancel", onCancel, true);
  window.addEventListener("pointerout", onOut, true);
  window.addEventListener("keydown", onKey, true);
  window.addEventListener("blur", onCancel);
}

/** The order of old places after moving `from` to `to`: entry j is the old index now at j. */
export function movedOrder(n: number, from: number, to: number): number[] {
  const order = Array.from({ length: n }, (_, i) => i);
  if (from < 0 || from >= n || to < 0 || to >= n || from === to) return order;
  const [moved] = order.splice(from, 1);
  order.splice(to, 0, moved);
  return order;
}

/**
 * Runs `move` (which reorders the row's tabs) and lets the tabs slide from
 * their old places to the new ones, unless the system asks for less motion.
 */
export function slideAfter(row: HTMLElement | null, from: number, to: number, move: () => void): void {
  const before = row ? tabsOf(row).map((t) => t.getBoundingClientRect().left) : [];
  move();
  if (!row || matchMedia("(prefers-reduced-motion: reduce)").matches) return;
  // The row has been redrawn by the next frame, before it is painted.
  requestAnimationFrame(() => {
    const tabs = tabsOf(row);
    if (tabs.length !== before.length) return;
    const order = movedOrder(tabs.length, from, to);
    tabs.forEach((t, j) => {
      const dx = before[order[j]] - t.getBoundingClientRect().left;
      if (Math.abs(dx) < 0.5) return;
      t.style.transition = "none";
      t.style.transform = `translateX(${dx}px)`;
    });
    void row.offsetWidth;
    for (const t of tabs) {
      if (!t.style.transform) continue;
      t.style.transition = `transform ${SLIDE_MS}ms ease`;
      t.style.transform = "";
      window.setTimeout(() => (t.style.transition = ""), SLIDE_MS + 30);
    }
  });
}
