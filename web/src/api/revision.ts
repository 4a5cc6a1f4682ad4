// What the page has seen of the engine's state: one counter that every view
// reading the engine subscribes to by reading it.
import { signal } from "@preact/signals";

/** Raised after every engine action, so that views read from the engine redraw. */
export const revision = signal(0);
