// The page's own menu bar, for a page with no native bar in front of it (a
// browser on `quirefold serve`): the same menus, texts and accelerators as
// the host's bar, from the engine's table. A choice goes where the host's
// `qz-menu` goes; the accelerators work while the page has the keys.
import { useEffect, useState } from "preact/hooks";
import { view } from "../api/engine";
import { revertTo } from "../store/revert_menu";
import { typing } from "./focus";
import { menuPick } from "./menu";

interface Item {
  kind: "own" | "system" | "separator" | "revert";
  id: string;
  label: string;
  accel: string;
}

interface Bar {
  menus: { title: string; items: Item[] }[];
  browse: { id: string; label: string };
  max: number;
}

// What a browser lets a page do of the system's items; the rest (the
// window's own buttons, the about box) belong to the browser.
const SYSTEM: Readonly<Record<string, () => unknown>> = {
  cut: () => document.execCommand("cut"),
  copy: () => document.execCommand("copy"),
  paste: () => document.execCommand("paste"),
  selectall: () => document.execCommand("selectAll"),
  fullscreen: () =>
    document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen(),
};

// The editor's keys and the text fields answer these themselves.
const OWN_KEYS = new Set(["undo", "redo"]);

/** "CmdOrCtrl+Shift+O" as this desktop writes it: "Ctrl+Shift+O". */
export function accelText(accel: string): string {
  return accel.replace("CmdOrCtrl", "Ctrl");
}

function matches(accel: string, e: KeyboardEvent): boolean {
  const parts = accel.split("+");
  const key = parts.pop() ?? "";
  const wantCtrl = parts.includes("CmdOrCtrl");
  const wantShift = parts.includes("Shift");
  if (wantCtrl !== (e.ctrlKey || e.metaKey) || wantShift !== e.shiftKey || e.altKey) return false;
  return e.key.length === 1 ? e.key.toUpperCase() === key.toUpperCase() : e.key === key;
}

function choose(item: Item): void {
  if (item.kind === "system") void SYSTEM[item.id]?.();
  else menuPick(item.id);
}

function shown(item: Item): boolean {
  return item.kind !== "system" || item.id in SYSTEM;
}

// The accelerators of the items the page answers for itself.
function onKey(e: KeyboardEvent): void {
  if (!e.isTrusted || e.defaultPrevented || !(e.ctrlKey || e.metaKey || e.key.startsWith("F"))) return;
  let bar: Bar;
  try {
    bar = view<Bar>("menu.bar");
  } catch {
    return;
  }
  for (const m of bar.menus)
    for (const item of m.items) {
      if (item.kind !== "own" && !(item.kind === "system" && item.id === "fullscreen")) continue;
      if (!item.accel || OWN_KEYS.has(item.id) || !matches(item.accel, e)) continue;
      if (typing() && item.id !== "save") return;
      e.preventDefault();
      choose(item);
      return;
    }
}

function Entry(props: { item: Item; bar: Bar; close: () => void }) {
  const { item, bar, close } = props;
  if (item.kind === "separator") return <li class="menubar-line" role="separator" />;
  if (item.kind === "revert") {
    const r = revertTo.value;
    const listed = r.items.slice(0, bar.max);
    return (
      <li class={r.on ? "menubar-sub" : "menubar-sub off"} role="menuitem" aria-disabled={!r.on} data-id={item.id}>
        <span>{item.label}</span>
        <span class="menubar-accel">›</span>
        <ul class="menubar-list" role="menu">
          {listed.map(([id, label]) => (
            <li key={id} role="menuitem" data-id={id} onClick={() => (close(), menuPick(id))}>
              <span>{label}</span>
            </li>
          ))}
          {listed.length > 0 && <li class="menubar-line" role="separator" />}
          <li
            role="menuitem"
            class={r.on ? "" : "off"}
            aria-disabled={!r.on}
            data-id={bar.browse.id}
            onClick={() => r.on && (close(), menuPick(bar.browse.id))}
          >
            <span>{bar.browse.label}</span>
          </li>
        </ul>
      </li>
    );
  }
  return (
    <li role="menuitem" data-id={item.id} onClick={() => (close(), choose(item))}>
      <span>{item.label}</span>
      {item.accel && <span class="menubar-accel">{accelText(item.accel)}</span>}
    </li>
  );
}

export function MenuBar() {
  const [open, setOpen] = useState<number | null>(null);
  const bar = view<Bar>("menu.bar");
  useEffect(() => {
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
  useEffect(() => {
    if (open === null) return;
    const away = (e: PointerEvent) => {
      if (!(e.target instanceof Element) || !e.target.closest(".menubar")) setOpen(null);
    };
    const esc = (e: KeyboardEvent) => e.key === "Escape" && setOpen(null);
    window.addEventListener("pointerdown", away);
    window.addEventListener("keydown", esc);
    return () => {
      window.removeEventListener("pointerdown", away);
      window.removeEventListener("keydown", esc);
    };
  }, [open]);
  return (
    <nav class="menubar" role="menubar">
      {bar.menus.map((m, i) => (
        <div key={m.title} class={open === i ? "menubar-menu open" : "menubar-menu"}>
          <button
            type="button"
            class="menubar-title"
            onClick={() => setOpen(open === i ? null : i)}
            onPointerEnter={() => open !== null && setOpen(i)}
          >
            {m.title}
          </button>
          {open === i && (
            <ul class="menubar-list" role="menu">
              {m.items.filter(shown).map((item, j) => (
                <Entry key={`${item.id}${j}`} item={item} bar={bar} close={() => setOpen(null)} />
              ))}
            </ul>
          )}
        </div>
      ))}
    </nav>
  );
}
