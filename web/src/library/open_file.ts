// Open file…: a project file chosen in the system's panel, handed over by
// the system (the command line, the file manager) or dropped on the window
// is brought into the store as a copy; the file itself is never written.
import { alertMessage } from "../editor/question";
import { reasonOf } from "../editor/reason";
import { Tx } from "../i18n/tx";
import { fileHandle, type DiskFile, type FileH } from "../platform/handles";
import { showOpenFilePicker } from "../platform/panels";
import { zsLegacy, type ProjectFile } from "./import_legacy";
import { zsImport } from "./import_zine";

const PROJECT_NAME = /\.(zine|json|pdf)$/i;

async function startsAsPdf(file: ProjectFile): Promise<boolean> {
  const head = new Uint8Array(await file.slice(0, 5).arrayBuffer());
  return String.fromCharCode(...head) === "%PDF-";
}

/**
 * `zOpen`: a .zine (by its name or its first bytes) goes to the .zine import,
 * anything else to the import of older JSON projects. A failure is told as
 * "Could not open project: " and the reason, and nothing is opened.
 */
export async function zOpen(file: ProjectFile, path?: string): Promise<void> {
  try {
    if (/\.zine$/i.test(file.name) || (await startsAsPdf(file))) await zsImport(file, path);
    else await zsLegacy(file, path);
  } catch (e) {
    // The .zine reader's reasons come with the opening already.
    const opening = Tx("Could not open project: ");
    const said = reasonOf(e);
    await alertMessage(said.startsWith(opening.trim()) ? said : opening + said);
  }
}

/** `zOpenH`: a file on disk by its handle; a file that is gone is said so. */
export async function zOpenH(handle: FileH): Promise<void> {
  if (!PROJECT_NAME.test(handle.name)) {
    await alertMessage(Tx("Choose a .zine project file."));
    return;
  }
  let file: DiskFile;
  try {
    file = await handle.getFile();
  } catch (e) {
    if (e instanceof Error && e.name === "NotFoundError")
      await alertMessage(Tx("That file has been moved, renamed or deleted, so it was taken off the list."));
    else await alertMessage(Tx("Could not open project: ") + reasonOf(e));
    return;
  }
  await zOpen(file, handle.path);
}

/** A path the host handed over (the command line, the file manager). */
export function openPath(path: string): Promise<void> {
  return zOpenH(fileHandle(path));
}

// Without a panel of the host's (a browser on `quirefold serve` with no
// display), the page's own chooser.
function chooseInPage(): void {
  const input = document.createElement("input");
  input.type = "file";
  input.accept = ".zine,.json";
  input.addEventListener("change", () => {
    const file = input.files?.[0];
    if (file) void zOpen(file);
  });
  input.click();
}

/** Open file…: the system's panel for Quirefold projects; a cancelled panel does nothing. */
export async function chooseProjectFile(): Promise<void> {
  let chosen: FileH[];
  try {
    chosen = await showOpenFilePicker({
      types: [
        {
          description: Tx("Quirefold project"),
          accept: { "application/x-quirefold": [".zine"], "application/json": [".json"] },
        },
      ],
    });
  } catch (e) {
    if (!(e instanceof Error && e.name === "AbortError")) chooseInPage();
    return;
  }
  if (chosen[0]) await zOpenH(chosen[0]);
}
