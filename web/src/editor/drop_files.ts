// Files dropped on the window from outside it: projects open as zines,
// anything else is meant for the current zine's Pictures.
import { Tx } from "../i18n/tx";
import { alertMessage } from "../platform/question";
import { act } from "./settings_store";
import { toast } from "./toast";
import { tabsView } from "./zines";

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
  try {
    act({ a: "zine.open", manifest: text });
    return true;
  } catch (e) {
    await alertMessage(Tx("Could not open project: ") + reasonOf(e));
    return false;
  }
}

export async function takeDroppedFiles(files: File[]): Promise<void> {
  const others = files.filter((f) => kindOf(f.name) === "other");
  for (const f of files) {
    const kind = kindOf(f.name);
    if (kind === "json") {
      let text: string;
      try {
        text = await f.text();
      } catch (e) {
        await alertMessage(Tx("Could not open project: ") + reasonOf(e));
        continue;
      }
      await openProjectText(text);
    } else if (kind === "zine") {
      toast(Tx("Opening .zine files is not possible yet."));
    }
  }
  if (others.length === 0) return;
  if (tabsView().zine === null) toast(Tx("Start or open a zine first, then drop your pictures."));
  else toast(Tx("Adding pictures is not possible yet."));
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
    const files = Array.from(e.dataTransfer?.files ?? []);
    if (files.length) void takeDroppedFiles(files);
  });
}
