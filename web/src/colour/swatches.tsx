// Swatches for every colour setting: the zine's own colours from its photos,
// the riso inks, a strip beside a colour, and the popover under the swatch
// button.
import { signal } from "@preact/signals";
import { useEffect, useLayoutEffect, useRef } from "preact/hooks";
import { view } from "../api/engine";
import { Tx } from "../i18n/tx";
import { keptLook } from "../pictures/look_copies";

/** The riso inks, in their order (the spot colours are those a new spine picks from). */
export const RISO_INKS: readonly string[] = [
  "#1E1A16", "#FBF3E4", "#ffffff", "#F2B632", "#E5472F", "#2F9E8F", "#3255A4",
  "#FF48B0", "#765BA7", "#00A95C", "#FF6C2F", "#0078BF", "#914E72", "#FFE800",
];

interface Palette {
  need: string[];
  colours: string[];
}

/** The zine's palette: its photos measured first where they are not yet (once each); empty without a zine or photos. */
export function zinePalette(): string[] {
  const first = view<Palette>("zine.palette");
  if (first.need.length === 0) return first.colours;
  for (const id of first.need) keptLook(id);
  return view<Palette>("zine.palette").colours;
}

function Swatch(props: { colour: string; set: (c: string) => void }) {
  return (
    <button
      type="button"
      class="swatch"
      style={{ background: props.colour }}
      title={props.colour}
      aria-label={props.colour}
      onClick={(e) => {
        e.stopPropagation();
        props.set(props.colour);
      }}
    />
  );
}

/** One unheaded row of swatches: the zine's palette, else the riso inks. */
export function SwatchStrip(props: { set: (c: string) => void }) {
  const palette = zinePalette();
  return (
    <span class="swatches">
      {(palette.length ? palette : RISO_INKS).map((c) => (
        <Swatch key={c} colour={c} set={props.set} />
      ))}
    </span>
  );
}

interface Pop {
  anchor: HTMLElement;
  set: (c: string) => void;
}

const open = signal<Pop | null>(null);

/** The swatch popover under `anchor` (closing any other); a swatch sets the colour and closes it. */
export function colPop(anchor: HTMLElement, set: (c: string) => void): void {
  open.value = { anchor, set };
}

const EDGE = 8;
const BELOW = 6;

export function SwatchPopover() {
  const pop = open.value;
  const box = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const el = box.current;
    if (!pop || !el) return;
    const a = pop.anchor.getBoundingClientRect();
    const w = el.offsetWidth;
    const h = el.offsetHeight;
    const left = Math.max(EDGE, Math.min(a.right - w, innerWidth - EDGE - w));
    const below = a.bottom + BELOW;
    el.style.left = `${left}px`;
    el.style.top = `${below + h > innerHeight ? Math.max(EDGE, a.top - BELOW - h) : below}px`;
  }, [pop]);
  useEffect(() => {
    if (!pop) return;
    const outside = (e: PointerEvent) => {
      if (!box.current?.contains(e.target as Node) && !pop.anchor.contains(e.target as Node)) open.value = null;
    };
    window.addEventListener("pointerdown", outside, true);
    return () => window.removeEventListener("pointerdown", outside, true);
  }, [pop]);
  if (!pop) return null;
  const set = (c: string) => {
    open.value = null;
    pop.set(c);
  };
  const palette = zinePalette();
  return (
    <div class="swatch-popover" ref={box} role="dialog" aria-label={Tx("Colours from this zine")}>
      {palette.length === 0 ? (
        <p class="swatch-note">{Tx("Add photos to get colours from your zine")}</p>
      ) : (
        <>
          <h5>{Tx("From your photos")}</h5>
          <div class="swatches from-photos">
            {palette.map((c) => (
              <Swatch key={c} colour={c} set={set} />
            ))}
          </div>
        </>
      )}
      <h5>{Tx("Riso inks")}</h5>
      <div class="swatches">
        {RISO_INKS.map((c) => (
          <Swatch key={c} colour={c} set={set} />
        ))}
      </div>
    </div>
  );
}
