// The small controls the Settings window and the side panel build their rows
// from: a segmented choice, a switch, a menu, a colour field and a group.
import type { ComponentChildren } from "preact";
import { dropper } from "../colour/dropper";
import { colPop, SwatchStrip } from "../colour/swatches";
import { Tx } from "../i18n/tx";

export function Choice<T extends string | number | boolean>(props: {
  label: string;
  value: T;
  options: [T, string][];
  onChange: (v: T) => void;
}) {
  return (
    <div class="segmented" role="group" aria-label={props.label}>
      {props.options.map(([v, text]) => (
        <button
          type="button"
          key={String(v)}
          class={props.value === v ? "chosen" : ""}
          aria-pressed={props.value === v}
          onClick={() => props.onChange(v)}
        >
          {text}
        </button>
      ))}
    </div>
  );
}

/** A switch on its own, named by `label` (a heading's, a list row's). */
export function Switch(props: { label: string; on: boolean; onChange: (on: boolean) => void; id?: string; class?: string }) {
  return (
    <label class={`switch ${props.class ?? "head-switch"}`} title={props.label}>
      <input
        id={props.id}
        type="checkbox"
        role="switch"
        aria-label={props.label}
        checked={props.on}
        aria-checked={props.on}
        onChange={(e) => props.onChange(e.currentTarget.checked)}
      />
      <span class="track" aria-hidden="true" />
    </label>
  );
}

export function Toggle(props: { label: string; on: boolean; onChange: (on: boolean) => void; id: string }) {
  return (
    <div class="toggle-row">
      <label class="row-label" for={props.id}>
        {props.label}
      </label>
      <Switch label={props.label} on={props.on} onChange={props.onChange} id={props.id} class="" />
    </div>
  );
}

/** A labelled segmented choice on one row. */
export function ChoiceRow<T extends string | number | boolean>(props: {
  label: string;
  value: T;
  options: [T, string][];
  onChange: (v: T) => void;
}) {
  return (
    <div class="panel-row">
      <span class="row-label">{props.label}</span>
      <Choice {...props} />
    </div>
  );
}

/** A labelled menu; values are compared as text so numbers work too. */
export function MenuRow<T extends string | number>(props: {
  label: string;
  id: string;
  value: T;
  options: [T, string][];
  onChange: (v: T) => void;
  onKeyDown?: (e: KeyboardEvent) => void;
}) {
  return (
    <div class="panel-row">
      <label class="row-label" for={props.id}>
        {props.label}
      </label>
      <select
        id={props.id}
        value={String(props.value)}
        onKeyDown={props.onKeyDown}
        onChange={(e) => {
          const picked = props.options.find(([v]) => String(v) === e.currentTarget.value);
          if (picked) props.onChange(picked[0]);
        }}
      >
        {props.options.map(([v, text]) => (
          <option key={String(v)} value={String(v)}>
            {text}
          </option>
        ))}
      </select>
    </div>
  );
}

/**
 * A colour as #RRGGBB: its well, the dropper that picks one from any drawing
 * on the page, the button for the swatch popover, and optionally a strip of
 * swatches below it.
 */
export function ColourRow(props: { label: string; id: string; value: string; strip?: boolean; onChange: (v: string) => void }) {
  const hex = /^#[0-9a-fA-F]{6}$/.test(props.value) ? props.value.toLowerCase() : "#000000";
  return (
    <div class="panel-row colour-row">
      <label class="row-label" for={props.id}>
        {props.label}
      </label>
      <input id={props.id} type="color" value={hex} onInput={(e) => props.onChange(e.currentTarget.value.toUpperCase())} />
      <button
        type="button"
        class="colour-tool dropper-button"
        title={Tx("Pick a colour from the sheet or a photo (Esc cancels)")}
        aria-label={Tx("Pick a colour from the sheet or a photo (Esc cancels)")}
        onClick={() => dropper(props.onChange)}
      >
        <svg viewBox="0 0 20 20" width="14" height="14" aria-hidden="true">
          <path d="M13.5 2.5l4 4-2 2-1-1-7 7H5v-2.5l7-7-1-1z" fill="none" stroke="currentColor" stroke-width="1.5" stroke-linejoin="round" />
          <path d="M3 17.5l2-2" stroke="currentColor" stroke-width="1.5" stroke-linecap="round" />
        </svg>
      </button>
      <button
        type="button"
        class="colour-tool swatch-button"
        title={Tx("Colours from this zine")}
        aria-label={Tx("Colours from this zine")}
        onClick={(e) => colPop(e.currentTarget, props.onChange)}
      >
        <span class="swatch-dots" aria-hidden="true" />
      </button>
      {props.strip && <SwatchStrip set={props.onChange} />}
    </div>
  );
}

/** A titled group of rows inside a panel section. */
export function Group(props: { title: string; children: ComponentChildren; head?: ComponentChildren }) {
  return (
    <div class="panel-group" role="group" aria-label={props.title}>
      <h4>
        {props.title}
        {props.head}
      </h4>
      {props.children}
    </div>
  );
}

/** A row of buttons; `danger` marks the destructive one. */
export function ButtonRow(props: { buttons: { label: string; onClick: () => void; danger?: boolean; disabled?: boolean; title?: string }[] }) {
  return (
    <div class="panel-row button-row">
      {props.buttons.map((b) => (
        <button
          type="button"
          key={b.label}
          class={b.danger ? "danger" : ""}
          disabled={b.disabled}
          title={b.title}
          onClick={b.onClick}
        >
          {b.label}
        </button>
      ))}
    </div>
  );
}

/** A hint line of a section, already translated. */
export function Hint(props: { text: string }) {
  return <p class="panel-hint">{props.text}</p>;
}
