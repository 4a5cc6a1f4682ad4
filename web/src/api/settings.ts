// The settings object lives in the page's local storage under one key and
// is read once at start-up; the engine owns its rules, the page only keeps
// the engine's latest copy on disk.
import { signal } from "@preact/signals";
import { dispatch } from "./engine";
import { revision } from "./revision";

const KEY = "qz";

export type Settings = Record<string, unknown>;

export const settings = signal<Settings>({});

function readStored(): Settings | null {
  try {
    const text = localStorage.getItem(KEY);
    if (!text) return null;
    const v = JSON.parse(text) as unknown;
    return v && typeof v === "object" && !Array.isArray(v) ? (v as Settings) : null;
  } catch {
    // Unreadable settings start from the defaults rather than stop the start.
    return null;
  }
}

function write(s: Settings): void {
  try {
    localStorage.setItem(KEY, JSON.stringify(s));
  } catch {
    // A full or refused store only loses this write; the next change retries.
  }
}

/** Keeps the settings an engine answer carries, if it carries them. */
export function absorb(answer: unknown): void {
  if (answer && typeof answer === "object" && "settings" in answer) {
    const s = (answer as { settings: unknown }).settings;
    if (s && typeof s === "object") {
      settings.value = s as Settings;
      write(settings.value);
    }
  }
}

export function loadSettings(): void {
  absorb(dispatch({ a: "settings.load", s: readStored(), lang: navigator.language }));
  revision.value++;
}
