// The frame's right-click menu: opened at the pointer, kept inside the
// window, closed by any pointer down outside it, by Escape or by a choice.
import { signal } from "@preact/signals";
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";

export interface MenuItem {
  id?: string;
  label?: string;
  destructive?: boolean;
  separator?: boolean;
}

interface OpenMenu {
  x: number;
  y: number;
  items: MenuItem[];
  pick: (id: string) => void;
}

const SPARE = 6;

const menu = signal<OpenMenu | null>(null);

/** Opens the menu at a client position; `pick` runs after it has closed. */
export function openMenu(x: number, y: number, items: MenuItem[], pick: (id: string) => void): void {
  menu.value = items.some((i) => i.id) ? { x, y, items, pick } : null;
}

export function closeMenu(): void {
  menu.value = null;
}

export function menuOpen(): boolean {
  return menu.value !== null;
}

export function ContextMenu() {
  const m = menu.value;
  const box = useRef<HTMLDivElement>(null);
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  // Measured before paint so that it never shows outside the window.
  useLayoutEffect(() => {
    const el = box.current;
    if (!m || !el) return setAt(null);
    const r = el.getBoundingClientRect();
    const x = Math.max(SPARE, Math.min(m.x, window.innerWidth - r.width - SPARE));
    const y = Math.max(SPARE, Math.min(m.y, window.innerHeight - r.height - SPARE));
    setAt((a) => (a && a.x === x && a.y === y ? a : { x, y }));
  }, [m]);
  useEffect(() => {
    if (!m) return;
    const down = (e: PointerEvent) => {
      if (!box.current?.contains(e.target as Node)) closeMenu();
    };
    const key = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        e.preventDefault();
        e.stopPropagation();
        closeMenu();
      }
    };
    window.addEventListener("pointerdown", down, true);
    window.addEventListener("keydown", key, true);
    return () => {
      window.removeEventListener("pointerdown", down, true);
      window.removeEventListener("keydown", key, true);
    };
  }, [m]);
  if (!m) return null;
  const pos = at ?? { x: m.x, y: m.y };
  return (
    <div
      ref={box}
      class="frame-menu"
      role="menu"
      style={{
        position: "fixed",
        left: `${pos.x}px`,
        top: `${pos.y}px`,
        zIndex: 1000,
        minWidth: "160px",
        padding: "4px 0",
        background: "var(--menu-bg, #fff)",
        color: "var(--menu-fg, #222)",
        border: "1px solid rgba(0,0,0,0.18)",
        borderRadius: "6px",
        boxShadow: "0 6px 20px rgba(0,0,0,0.18)",
        font: "13px system-ui, sans-serif",
      }}
      onContextMenu={(e) => e.preventDefault()}
    >
      {m.items.map((item, i) =>
        item.separator ? (
          <div key={i} role="separator" style={{ height: "1px", margin: "4px 0", background: "rgba(0,0,0,0.12)" }} />
        ) : (
          <button
            key={i}
            type="button"
            role="menuitem"
            class={item.destructive ? "frame-menu-item destructive" : "frame-menu-item"}
            style={{
              display: "block",
              width: "100%",
              padding: "5px 14px",
              border: "0",
              background: "transparent",
              textAlign: "left",
              font: "inherit",
              color: item.destructive ? "#c62828" : "inherit",
              cursor: "default",
            }}
            onClick={() => {
              closeMenu();
              if (item.id) m.pick(item.id);
            }}
          >
            {item.label}
          </button>
        ),
      )}
    </div>
  );
}
