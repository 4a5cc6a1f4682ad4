// A slider with a number field beside it. The field shows the value times a
// multiplier (100 for shares shown as per cent) with the decimals the step
// needs; a typed number is divided back and kept inside the range.
import { useRef, useState } from "preact/hooks";
import { Tx } from "../i18n/tx";

export interface SliderRange {
  min: number;
  max: number;
  step: number;
  /** Shown value = stored value × mult. */
  mult?: number;
  unit: string;
}

export function decimalsFor(step: number, mult = 1): number {
  return Math.max(0, -Math.floor(Math.log10(step * mult) + 1e-9));
}

/** The number shown for a stored value: × mult, the step's decimals, no trailing zeros. */
export function shownNumber(v: number, range: SliderRange): string {
  const mult = range.mult ?? 1;
  const text = (v * mult).toFixed(decimalsFor(range.step, mult));
  return text.includes(".") ? text.replace(/\.?0+$/, "") : text;
}

/** The stored value for a typed text, or null when it cannot be read. */
export function typedValue(text: string, range: SliderRange): number | null {
  const n = Number(text.trim().replace(",", "."));
  if (text.trim() === "" || !Number.isFinite(n)) return null;
  const v = n / (range.mult ?? 1);
  return Math.min(range.max, Math.max(range.min, v));
}

/**
 * The value a slider moved with Shift held lands on: a multiple of `step`
 * counted from `base`, so an angle snaps where it shows (photo turn plus the
 * panel's turn), kept inside the range.
 */
export function snapped(v: number, snap: { step: number; base: number }, range: SliderRange): number {
  const s = Math.round((v + snap.base) / snap.step) * snap.step - snap.base;
  return Math.min(range.max, Math.max(range.min, s));
}

/** The next snap point from `v` upwards (dir 1) or downwards (dir −1), kept inside the range. */
export function snapStep(v: number, dir: 1 | -1, snap: { step: number; base: number }, range: SliderRange): number {
  const at = (v + snap.base) / snap.step;
  const n = dir > 0 ? Math.floor(at + 1e-9) + 1 : Math.ceil(at - 1e-9) - 1;
  return Math.min(range.max, Math.max(range.min, n * snap.step - snap.base));
}

const ARROW_DIRECTION: Record<string, 1 | -1> = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 };

const SLIDER_KEYS = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown"]);

export function SliderRow(props: {
  label: string;
  value: number;
  range: SliderRange;
  onChange: (v: number) => void;
  id: string;
  /** With Shift held the slider snaps to this step counted from base (degrees). */
  snap?: { step: number; base: number };
}) {
  const { label, value, range, onChange, id, snap } = props;
  const [typing, setTyping] = useState<string | null>(null);
  // Read in the same event that sets it: a state update would land a render too late.
  const shift = useRef(false);
  const commit = (text: string) => {
    const v = typedValue(text, range);
    setTyping(null);
    if (v !== null && v !== value) onChange(v);
  };
  return (
    <div class="slider-row">
      <label class="row-label" for={id}>
        {label}
      </label>
      <input
        id={id}
        type="range"
        min={range.min}
        max={range.max}
        step={range.step}
        value={value}
        title={snap ? Tx("Hold Shift to snap to ") + String(snap.step) + Tx("° steps") : undefined}
        onPointerDown={(e) => (shift.current = e.shiftKey)}
        onPointerMove={(e) => (shift.current = e.shiftKey)}
        onKeyDown={(e) => {
          shift.current = e.shiftKey;
          // The keys that move the slider are its own, not the sheet's nudge or scroll.
          if (SLIDER_KEYS.has(e.key)) e.stopPropagation();
          // One native step would snap straight back: with Shift an arrow goes to the next snap point.
          const dir = ARROW_DIRECTION[e.key];
          if (snap && e.shiftKey && dir) {
            e.preventDefault();
            const next = snapStep(value, dir, snap, range);
            if (next !== value) onChange(next);
          }
        }}
        onInput={(e) => {
          const v = Number(e.currentTarget.value);
          onChange(snap && shift.current ? snapped(v, snap, range) : v);
        }}
      />
      <span class="number-field">
        <input
          type="text"
          inputMode="decimal"
          class="number"
          aria-label={label}
          value={typing ?? shownNumber(value, range)}
          size={5}
          onInput={(e) => setTyping(e.currentTarget.value)}
          onKeyDown={(e) => {
            e.stopPropagation();
            if (e.key === "Enter") e.currentTarget.blur();
          }}
          onBlur={(e) => commit(e.currentTarget.value)}
        />
        <span class="unit">{range.unit}</span>
      </span>
    </div>
  );
}
