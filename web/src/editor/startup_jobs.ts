// Modules that need something before the window is shown (a table, a font,
// a stored value) register the work here; the loading screen waits for all
// of it to settle, including work registered while it waits.
const pending = new Set<Promise<unknown>>();

/** Registers start-up work; its failure is the module's own business and is only logged. */
export function startupJob(work: Promise<unknown>): void {
  const settled = work.then(
    () => undefined,
    (e: unknown) => console.warn("start-up job failed:", e),
  );
  pending.add(settled);
  void settled.then(() => pending.delete(settled));
}

/** Resolves when every registered job has settled, those registered meanwhile too. */
export async function startupJobsSettled(): Promise<void> {
  while (pending.size > 0) await Promise.all([...pending]);
}
