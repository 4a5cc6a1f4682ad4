// At most one modal window: showing one closes the one before (running its
// clean-up); a press on the backdrop or Escape closes it.
import { signal } from "@preact/signals";
import type { ComponentChildren } from "preact";
import { useEffect, useRef } from "preact/hooks";

interface Open {
  content: () => ComponentChildren;
  label: string;
  cleanup?: () => void;
  wide?: boolean;
}

const open = signal<Open | null>(null);

export function showModal(m: Open): void {
  closeModal();
  open.value = m;
}

export function closeModal(): void {
  const m = open.value;
  if (!m) return;
  open.value = null;
  m.cleanup?.();
}

export function ModalHost() {
  const m = open.value;
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!m) return;
    const before = document.activeElement as HTMLElement | null;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        e.preventDefault();
        closeModal();
      }
    };
    window.addEventListener("keydown", onKey);
    box.current?.focus();
    return () => {
      window.removeEventListener("keydown", onKey);
      before?.focus?.();
    };
  }, [m]);
  if (!m) return null;
  return (
    <div
      class="backdrop"
      onPointerDown={(e) => {
        if (e.target === e.currentTarget) closeModal();
      }}
    >
      <div
        class={m.wide ? "modal wide" : "modal"}
        role="dialog"
        aria-modal="true"
        aria-label={m.label}
        tabIndex={-1}
        ref={box}
      >
        {m.content()}
      </div>
    </div>
  );
}
