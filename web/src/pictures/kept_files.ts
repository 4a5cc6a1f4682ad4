// Each photo's file as it came in, by photo id: the store writes it into the
// zine's folder once, and the full-size picture is decoded from it. Bytes
// read back from the store are kept the same way, so a zine opened again
// holds what a fresh one holds.
const kept = new Map<string, Blob>();

export function keepFile(id: string, file: Blob): void {
  kept.set(id, file);
}

/** The photo's kept bytes; none for a photo that came in some other way. */
export function keptFile(id: string): Blob | undefined {
  return kept.get(id);
}
