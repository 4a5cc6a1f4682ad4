// The side panel's Filters section: the scope tabs, what the scope's stack
// holds, the switch and the buttons that remove an own setting or open the
// Filters window, and the line saying how many filtered copies are still
// being made. The engine decides what the section says.
import { signal } from "@preact/signals";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { ButtonRow, Choice, Hint, Switch } from "../editor/controls";
import { checkpoint } from "../editor/gestures/sheet_input";
import { Tx } from "../i18n/tx";
import { copiesLeft } from "./filtered_copies";
import { openFiltersWindow, type FilterScope } from "./filters_window";

export interface FiltersPanelView {
  scope: FilterScope;
  scopes: FilterScope[];
  own: boolean;
  stack: unknown;
  on?: boolean;
  count?: string;
  pills?: string[];
  applied?: string;
  ownSheets?: string;
  button: string;
  empty?: string;
}

// The tab the user last chose; the engine falls back when it no longer applies.
const chosenScope = signal<FilterScope | null>(null);

function filtersPanel(): FiltersPanelView | null {
  void revision.value;
  try {
    return view<FiltersPanelView | null>("filters.panel", chosenScope.value ? { scope: chosenScope.value } : {});
  } catch {
    return null;
  }
}

const SCOPE_LABELS: Record<FilterScope, string> = { photo: "Photo", sheet: "Sheet", zine: "Zine" };

async function change(action: Record<string, unknown> & { a: string }): Promise<void> {
  if (await run(action)) checkpoint();
}

export function FiltersSection() {
  const p = filtersPanel();
  if (!p) return null;
  const left = copiesLeft.value;
  return (
    <section class="panel-section filters-section" aria-label={Tx("Filters")}>
      <h3>{Tx("Filters")}</h3>
      <Choice
        label={Tx("Filters")}
        value={p.scope}
        options={p.scopes.map((s) => [s, Tx(SCOPE_LABELS[s])] as [FilterScope, string])}
        onChange={(s) => (chosenScope.value = s)}
      />
      {p.scope === "photo" && (
        <ButtonRow
          buttons={[
            { label: Tx("Filter this photo…"), onClick: () => void openFiltersWindow("photo") },
            ...(p.own ? [{ label: Tx("Use sheet filters"), onClick: () => void change({ a: "look.set", scope: "photo", fx: null }) }] : []),
          ]}
        />
      )}
      {p.scope === "sheet" && p.own && (
        <ButtonRow buttons={[{ label: Tx("Use zine filters"), onClick: () => void change({ a: "look.set", scope: "sheet", fx: null }) }]} />
      )}
      {p.empty ? (
        <Hint text={p.empty} />
      ) : (
        <div class="filters-stack">
          <div class="toggle-row">
            <span class="row-label">{Tx("Filters on")}</span>
            <span class="filters-count">{p.count}</span>
            <Switch
              label={Tx("Filters on")}
              on={p.on ?? true}
              onChange={(on) => void change({ a: "look.set", scope: p.scope, fx: { ...(p.stack as object), on } })}
            />
          </div>
          <ul class="filters-pills">
            {(p.pills ?? []).map((text, i) => (
              <li key={i} class="pill">
                {text}
              </li>
            ))}
          </ul>
          {p.applied && <Hint text={p.applied} />}
        </div>
      )}
      {p.ownSheets && <Hint text={p.ownSheets} />}
      {p.scope !== "photo" && <ButtonRow buttons={[{ label: p.button, onClick: () => void openFiltersWindow(p.scope) }]} />}
      {left > 0 && (
        <p class="panel-hint filters-status" role="status">
          {Tx("Applying… {0} left", String(left))}
        </p>
      )}
    </section>
  );
}
