// The "•••" menu of a zine in the lists, also opened by a secondary click
// on its card.
import { openMenu } from "../editor/context_menu";
import { Tx } from "../i18n/tx";
import type { LibraryEntry } from "./entries";
import { duplicateEntry, homeOpen, libraryDo, zsRename, zsTrash } from "./library_actions";

/** `libraryMenu` at a client position. */
export function libraryMenu(e: LibraryEntry, x: number, y: number): void {
  openMenu(
    x,
    y,
    [
      { id: "open", label: Tx("Open") },
      { id: "rename", label: Tx("Rename") },
      { id: "duplicate", label: Tx("Duplicate") },
      { separator: true },
      { id: "delete", label: Tx("Delete"), destructive: true },
    ],
    (id) => {
      const work: Record<string, () => Promise<unknown>> = {
        open: () => homeOpen(e.zid),
        rename: () => zsRename(e),
        duplicate: () => duplicateEntry(e),
        delete: () => zsTrash(e),
      };
      void libraryDo(work[id]);
    },
  );
}

/** The "•••" button; the menu opens at it. */
export function MoreButton(props: { entry: LibraryEntry }) {
  return (
    <button
      type="button"
      class="more"
      title={Tx("More")}
      aria-label={Tx("More")}
      onClick={(ev) => {
        ev.stopPropagation();
        const r = ev.currentTarget.getBoundingClientRect();
        libraryMenu(props.entry, r.left, r.bottom + 4);
      }}
    >
      •••
    </button>
  );
}

/** The secondary click on a card: the same menu at the pointer. */
export function menuOnContext(entry: LibraryEntry) {
  return (ev: MouseEvent) => {
    ev.preventDefault();
    libraryMenu(entry, ev.clientX, ev.clientY);
  };
}
