// The six paper zines that float on the start page. A press on the page
// that is not meant for a control pops the topmost one under the pointer;
// when the last one goes, Zine Pop opens. The start page shows the six
// afresh whenever the game is not shown.
import { useEffect, useRef, useState } from "preact/hooks";
import { Tx } from "../i18n/tx";
import { random } from "../platform/chance";
import { after, cancel } from "../platform/clock";
import { burst } from "./confetti";
import { openGame } from "./zine_pop";
import { playPop } from "./pop_sound";

const SIX = [
  { label: "1", colour: "#F2B632" },
  { label: "8", colour: "#2F9E8F" },
  { label: "✂", colour: "#E5472F" },
  { label: "A4", colour: "#fff" },
  { label: "4", colour: "#1E1A16" },
  { label: "✱", colour: "#9BC4E2" },
];
const POPPED_MS = 380;
const GAME_AFTER_MS = 650;
// Presses on these belong to them, not to the game.
const NOT_FOR_POPPING = 'button, a, input, select, textarea, label, [role="menu"], [role="menuitem"], [role="dialog"], .shelf-card, .lib-card, .zine-pop';

function zineUnder(x: number, y: number): HTMLElement | null {
  const all = [...document.querySelectorAll<HTMLElement>(".floating-zine:not(.popping)")];
  // Later ones lie on top.
  for (let i = all.length - 1; i >= 0; i--) {
    const r = all[i].getBoundingClientRect();
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return all[i];
  }
  return null;
}

export function FloatingZines() {
  // Each zine pressed: popping (its burst showing), then gone.
  const [popped, setPopped] = useState<ReadonlyMap<number, "popping" | "gone">>(new Map());
  const pressed = useRef(0);
  const layer = useRef<HTMLDivElement>(null);
  const timers = useRef<number[]>([]);

  useEffect(() => {
    const forget = () => {
      for (const t of timers.current) cancel(t);
      timers.current = [];
    };
    const onDown = (e: PointerEvent) => {
      if (e.button !== 0) return;
      if ((e.target as Element | null)?.closest?.(NOT_FOR_POPPING)) return;
      const el = zineUnder(e.clientX, e.clientY);
      if (!el || !layer.current) return;
      const index = Number(el.dataset.index);
      el.classList.add("popping");
      setPopped((before) => new Map(before).set(index, "popping"));
      playPop("zine", random());
      burst(layer.current, el, SIX[index].colour, Tx("Pop!"), "#1E1A16");
      timers.current.push(after(POPPED_MS, () => setPopped((before) => new Map(before).set(index, "gone"))));
      if (++pressed.current === SIX.length) timers.current.push(after(GAME_AFTER_MS, openGame));
    };
    const onMove = (e: PointerEvent) => {
      const over = !(e.target as Element | null)?.closest?.(NOT_FOR_POPPING) && zineUnder(e.clientX, e.clientY);
      document.documentElement.classList.toggle("over-floating-zine", !!over);
    };
    window.addEventListener("pointerdown", onDown);
    window.addEventListener("pointermove", onMove);
    return () => {
      forget();
      window.removeEventListener("pointerdown", onDown);
      window.removeEventListener("pointermove", onMove);
      document.documentElement.classList.remove("over-floating-zine");
    };
  }, []);

  return (
    <div class="floating-zines" ref={layer} aria-hidden="true">
      {SIX.map((z, i) =>
        popped.get(i) === "gone" ? null : (
          <span
            key={i}
            class={popped.has(i) ? `floating-zine z${i} popping` : `floating-zine z${i}`}
            data-index={i}
            style={{ background: z.colour }}
          >
            {z.label}
          </span>
        ),
      )}
    </div>
  );
}
