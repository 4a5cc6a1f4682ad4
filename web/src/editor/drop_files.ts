// Files dropped on the window from outside it: projects are brought into
// the store and opened, anything else is meant for the current zine's
// Pictures.
import { Tx } from "../i18n/tx";
import { zOpen } from "../library/open_file";
import { dropList, ingest } from "../pictures/intake";
import { toast } from "./toast";

export async function takeDroppedFiles(files: File[]): Promise<void> {
  try {
    await ingest(files, (f) => zOpen(f), Tx("Start or open a zine first, then drop your pictures."));
  } catch (e) {
    toast(e instanceof Error ? e.message : String(e));
  }
}

function hasFiles(e: DragEvent): boolean {
  return Array.from(e.dataTransfer?.types ?? []).includes("Files");
}

/** Listens for files dropped on the window; drags that began inside the page are left alone. */
export function watchDrops(): void {
  let inside = false;
  window.addEventListener("dragstart", () => (inside = true));
  window.addEventListener("dragend", () => (inside = false));
  window.addEventListener("dragover", (e) => {
    if (inside || !hasFiles(e)) return;
    e.preventDefault();
    if (e.dataTransfer) e.dataTransfer.dropEffect = "copy";
  });
  window.addEventListener("drop", (e) => {
    if (inside || !hasFiles(e)) return;
    e.preventDefault();
    // Folders are walked while the drop's items can still be read.
    if (e.dataTransfer) void dropList(e.dataTransfer).then((files) => (files.length ? takeDroppedFiles(files) : undefined));
  });
}
