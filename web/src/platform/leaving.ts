// Saving before leaving: closing zines, quitting, updating or restarting
// first asks whoever keeps the zines to save them. The zine store supplies
// the answer when it starts; until then nothing is kept unsaved, so leaving
// may always go on.

export type SaveFirst = (list: unknown[] | null, what: string) => Promise<boolean>;

let hook: SaveFirst | null = null;

/** The zine store installs its flush here; null takes it away again. */
export function setSaveFirst(fn: SaveFirst | null): void {
  hook = fn;
}

/** Whether `what` ("Close", "Quit", "Update", "Restart") may go on for the listed zines (null: every open one). */
export async function saveFirst(list: unknown[] | null, what: string): Promise<boolean> {
  return hook ? hook(list, what) : true;
}
