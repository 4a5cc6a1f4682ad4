// Files dropped on the window from outside it: projects open as zines,
// anything else is meant for the current zine's Pictures.
import { run } from "../api/actions";
import { Tx } from "../i18n/tx";
import { dropList, ingest } from "../pictures/intake";
import { alertMessage } from "./question";
import { toast } from "./toast";

type Kind = "json" | "zine" | "other";

export function kindOf(name: string): Kind {
  const dot = name.lastIndexOf(".");
  const ext = dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
  return ext === "json" ? "json" : ext === "zine" ? "zine" : "other";
}

function reasonOf(e: unknown): string {
  if (e instanceof SyntaxError) return Tx("the file is not valid JSON");
  return e instanceof Error ? e.message : String(e);
}

/** Opens a project's manifest text as a zine; a failure is told with its reason. */
export async function openProjectText(text: string): Promise<boolean> {
  const opened = await run({ a: "zine.open", manifest: text }, (reason) =>
    alertMessage(Tx("Could not open project: ") + reason),
  );
  return opened !== null;
}

async function openProjectFile(f: File): Promise<void> {
  if (kindOf(f.name) === "zine") {
    toast(Tx("Opening .zine files is not possible yet."));
    return;
  }
  let text: string;
  try {
    text = await f.text();
  } catch (e) {
    await alertMessage(Tx("Could not open project: ") + reasonOf(e));
    return;
  }
  await openProjectText(text);
}

export async function takeDroppedFiles(files: File[]): Promise<void> {
  try {
    await ingest(files, openProjectFile, Tx("Start or open a zine first, then drop your pictures."));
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
