// Any error nobody caught shows as a red bar at the foot of the window, so
// that a failure is never silent; a click dismisses it.
import { signal } from "@preact/signals";
import { Tx } from "../i18n/tx";

const shown = signal<string | null>(null);

export function describeError(message: string, line?: number): string {
  const where = line ? Tx(" (line {0})", line) : "";
  return Tx("Script error: ") + message + where + Tx("  (click to dismiss)");
}

function messageOf(reason: unknown, fallback = ""): string {
  if (reason instanceof Error) return reason.message || reason.name;
  if (reason === undefined || reason === null) return fallback;
  return String(reason);
}

/** Shows an error in the banner (for failures that were caught but must still be seen). */
export function showError(reason: unknown, line?: number): void {
  shown.value = describeError(messageOf(reason), line);
}

/** Shows a finished text in the banner (a failure the user must see that is not a script error). */
export function showBanner(text: string): void {
  shown.value = text;
}

/** Takes the banner away if it still shows `text`. */
export function clearBanner(text: string): void {
  if (shown.value === text) shown.value = null;
}

export function watchErrors(): void {
  window.addEventListener("error", (e) => {
    // The browser's own message carries an "Uncaught" prefix; the error's does not.
    const text = e.error !== undefined && e.error !== null ? messageOf(e.error) : e.message;
    if (!text && !e.error) return; // a resource that failed to load, not a script error
    shown.value = describeError(text, e.lineno || undefined);
  });
  window.addEventListener("unhandledrejection", (e) => {
    shown.value = describeError(messageOf(e.reason, Tx("a background task failed")));
  });
}

/** Before the interface exists the banner is written straight into the page. */
export function showStartError(e: unknown): void {
  document.getElementById("loading")?.remove();
  const root = document.getElementById("app") ?? document.body;
  const bar = document.createElement("div");
  bar.className = "banner";
  bar.setAttribute("role", "alert");
  bar.textContent = describeError(messageOf(e));
  bar.addEventListener("click", () => bar.remove());
  root.append(bar);
}

export function ErrorBanner() {
  const text = shown.value;
  if (!text) return null;
  return (
    <div class="banner" role="alert" onClick={() => (shown.value = null)}>
      {text}
    </div>
  );
}
