// Short messages: one line at the foot of the window, each replacing the last.
import { signal } from "@preact/signals";
import { Tx } from "../i18n/tx";
import * as clock from "../platform/clock";

interface ToastAction {
  label: string;
  run: () => void;
}

interface Shown {
  text: string;
  action?: ToastAction;
  id: number;
}

const shown = signal<Shown | null>(null);
let timer: number | null = null;
let nextId = 1;

export function toast(text: string, action?: ToastAction): void {
  clock.cancel(timer);
  const id = nextId++;
  shown.value = { text, action, id };
  timer = clock.after(action ? 6000 : 2200, () => {
    if (shown.value?.id === id) shown.value = null;
  });
}

export function ToastHost() {
  const t = shown.value;
  if (!t) return null;
  return (
    <div class="toast" role="status" aria-live="polite" key={t.id}>
      <span>{t.text}</span>
      {t.action && (
        <button
          type="button"
          onClick={() => {
            shown.value = null;
            t.action?.run();
          }}
        >
          {Tx(t.action.label)}
        </button>
      )}
    </div>
  );
}
