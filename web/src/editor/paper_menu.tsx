// The paper menu: catalogue sizes, the user's own sizes and a way to write
// a new one. Shared by every place that picks a paper.
import { useState } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { Tx } from "../i18n/tx";

interface PaperMenuView {
  groups: { label: string; items: { name: string; label: string }[] }[];
  customLabel: string;
  custom: { unit: "mm" | "in"; w: number; h: number };
}

const CUSTOM = "\u0000custom";

const round = (v: number, places: number) => {
  const f = 10 ** places;
  return Math.round(v * f) / f;
};

function convert(v: string, to: "mm" | "in"): string {
  const n = Number(v);
  if (v.trim() === "" || !Number.isFinite(n)) return v;
  return String(to === "in" ? round(n / 25.4, 2) : round(n * 25.4, 1));
}

// Keys typed into the size fields belong to them alone: nothing behind the
// dialog (the sheet's shortcuts) may act on them.
const keep = (e: KeyboardEvent) => e.stopPropagation();

function SizeField(props: { label: string; value: string; onInput: (v: string) => void; onEnter: () => void }) {
  return (
    <input
      type="number"
      class="size"
      aria-label={props.label}
      min="0"
      step="any"
      value={props.value}
      onInput={(e) => props.onInput(e.currentTarget.value)}
      onKeyDown={(e) => e.key === "Enter" && props.onEnter()}
    />
  );
}

function PaperMenu(props: { current: string; onChange: (name: string) => void; id?: string }) {
  void revision.value;
  const menu = view<PaperMenuView>("paperMenu", { current: props.current });
  const [custom, setCustom] = useState<{ unit: "mm" | "in"; w: string; h: string } | null>(null);

  const openCustom = () =>
    setCustom({ unit: menu.custom.unit, w: String(menu.custom.w), h: String(menu.custom.h) });

  const use = async () => {
    if (!custom) return;
    const answer = await run<{ paper: string }>({
      a: "paper.custom",
      w: Number(custom.w),
      h: Number(custom.h),
      unit: custom.unit,
    });
    if (!answer) return;
    setCustom(null);
    props.onChange(answer.paper);
  };

  return (
    <div class="paper-menu">
      <select
        id={props.id}
        value={custom ? CUSTOM : props.current}
        onChange={(e) => {
          const v = e.currentTarget.value;
          if (v === CUSTOM) {
            openCustom();
          } else {
            setCustom(null);
            props.onChange(v);
          }
        }}
      >
        {menu.groups
          .filter((g) => g.items.length > 0)
          .map((g) => (
            <optgroup label={g.label} key={g.label}>
              {g.items.map((it) => (
                <option value={it.name} key={it.name}>
                  {it.label}
                </option>
              ))}
            </optgroup>
          ))}
        <option value={CUSTOM}>{menu.customLabel}</option>
      </select>
      {custom && (
        <div class="custom-size" onKeyDown={keep} onKeyUp={keep}>
          <SizeField label={Tx("Width")} value={custom.w} onInput={(w) => setCustom({ ...custom, w })} onEnter={use} />
          <span class="times">×</span>
          <SizeField label={Tx("Height")} value={custom.h} onInput={(h) => setCustom({ ...custom, h })} onEnter={use} />
          <select
            class="unit"
            aria-label={Tx("Unit")}
            value={custom.unit}
            onChange={(e) => {
              const unit = e.currentTarget.value as "mm" | "in";
              if (unit === custom.unit) return;
              setCustom({ unit, w: convert(custom.w, unit), h: convert(custom.h, unit) });
            }}
          >
            <option value="mm">mm</option>
            <option value="in">in</option>
          </select>
          <button type="button" class="use" onClick={use}>
            {Tx("Use this size")}
          </button>
        </div>
      )}
    </div>
  );
}

/** The paper menu for `current`; `onChange` gets the chosen paper name. */
export function paperUI(current: string, onChange: (name: string) => void, id?: string) {
  return <PaperMenu current={current} onChange={onChange} id={id} />;
}
