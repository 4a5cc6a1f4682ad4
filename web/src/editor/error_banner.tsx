// Any error nobody caught shows as a red bar at the foot of the window, so
// that a failure is never silent; a click dismisses it.
import { signal } from "@preact/signals";
import { Tx } from "../i18n/tx";

const shown = signal<string | null>(null);

function describe(message: string, line?: number): string {
  const where = line ? Tx(" (line {0})", line) : "";
  return Tx("Script error: ") + message + where + Tx("  (click to dismiss)");
}

export function watchErrors(): void {
  window.addEventListener("error", (e) => {
    shown.value = describe(e.message || String(e.error), e.lineno || undefined);
  });
  window.addEventListener("unhandledrejection", (e) => {
    const r: unknown = e.reason;
    shown.value = describe(r instanceof Error ? r.message : String(r));
  });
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
