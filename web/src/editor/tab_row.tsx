// What the zine tabs and the sheet tabs share: a row that scrolls sideways
// under a vertical wheel, tabs that reorder by pointer and by Alt+arrows,
// and a name that can be edited where it stands.
import type { ComponentChildren, RefObject } from "preact";
import { Tx } from "../i18n/tx";
import { clickEndsDrag, slideAfter, startTabDrag } from "./gestures/tab_drag";
import { RenameField } from "./rename_field";

export function scrollSideways(e: WheelEvent): void {
  const row = e.currentTarget as HTMLElement;
  if (Math.abs(e.deltaY) <= Math.abs(e.deltaX)) return;
  if (row.scrollWidth <= row.clientWidth) return;
  e.preventDefault();
  row.scrollLeft += e.deltaY;
}

export interface TabProps {
  index: number;
  name: string;
  current: boolean;
  title?: string;
  cls: string;
  row: RefObject<HTMLDivElement>;
  editing: boolean;
  renameLabel: string;
  closeLabel?: string;
  draggable: boolean;
  onRename: (name: string) => void;
  onRenameDone: () => void;
  onClick: () => void;
  onClose?: () => void;
  onMove: (from: number, to: number) => void;
  /** Focus the tab now at `index` once the row has been redrawn. */
  focusAt: (index: number) => void;
  count: number;
  children?: ComponentChildren;
}

export function Tab(p: TabProps) {
  const move = (from: number, to: number) => slideAfter(p.row.current, from, to, () => p.onMove(from, to));
  return (
    <div
      class={`tab ${p.cls}${p.current ? " current" : ""}`}
      role="tab"
      aria-selected={p.current}
      tabIndex={0}
      data-tab-index={p.index}
      title={p.editing ? undefined : p.title}
      onPointerDown={(e) => {
        if (p.editing || !p.draggable || !p.row.current) return;
        if ((e.target as HTMLElement).closest(".tab-close")) return;
        startTabDrag(e, { row: p.row.current, tab: e.currentTarget, from: p.index, onMove: move });
      }}
      onClick={(e) => {
        if (clickEndsDrag() || p.editing) return;
        if ((e.target as HTMLElement).closest(".tab-close")) return;
        p.onClick();
      }}
      onKeyDown={(e) => {
        if (p.editing || e.target !== e.currentTarget) return;
        if (e.altKey && (e.key === "ArrowLeft" || e.key === "ArrowRight")) {
          e.preventDefault();
          const to = p.index + (e.key === "ArrowLeft" ? -1 : 1);
          if (!p.draggable || to < 0 || to >= p.count) return;
          move(p.index, to);
          p.focusAt(to);
        } else if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          p.onClick();
        }
      }}
    >
      {p.editing ? (
        <RenameField value={p.name} label={p.renameLabel} onCommit={p.onRename} onDone={p.onRenameDone} />
      ) : (
        <span class="tab-name">{p.name}</span>
      )}
      {p.children}
      {p.onClose && (
        <button
          type="button"
          class="tab-close"
          title={p.closeLabel}
          aria-label={p.closeLabel}
          tabIndex={-1}
          onPointerDown={(e) => e.stopPropagation()}
          onClick={(e) => {
            e.stopPropagation();
            p.onClose?.();
          }}
        >
          {Tx("×")}
        </button>
      )}
    </div>
  );
}

/** Focuses the tab at `index` of `row` after the next redraw. */
export function focusTabLater(row: RefObject<HTMLDivElement>, index: number): void {
  requestAnimationFrame(() =>
    row.current?.querySelector<HTMLElement>(`[data-tab-index="${index}"]`)?.focus(),
  );
}
