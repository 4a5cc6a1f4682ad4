// The Settings window. Each section redraws from the engine's view of the
// settings, so that what it shows is always what is stored.
import { signal } from "@preact/signals";
import { useLayoutEffect, useRef, useState } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { Tx } from "../i18n/tx";
import { closeModal, showModal } from "./modal";
import { FONT_FILE_TYPES, addFontFiles } from "./user_fonts";
import { ExportSection, GeneralSection, NewZinesSection } from "./settings_sections";
import { PhotoFoldersSection } from "../photos/photo_folders_section";

type ListName = "z" | "f";

interface ListView {
  rows: { id: string; label: string; on: boolean | number }[];
  caption: string;
  hint: string;
}

interface Section {
  id: string;
  title: () => string;
  icon: string;
  body: () => preact.JSX.Element;
}

// The window reopens at the section last shown, scrolled as it was left.
const section = signal("general");
const scrolled = new Map<string, number>();

function ListRows(props: { list: ListName; faces?: boolean }) {
  void revision.value;
  const v = view<ListView>("lists", { list: props.list });
  const [dragFrom, setDragFrom] = useState<number | null>(null);
  const [over, setOver] = useState<number | null>(null);
  const move = (from: number, to: number) => {
    if (from !== to && to >= 0 && to < v.rows.length) void run({ a: "list.move", list: props.list, from, to });
  };
  return (
    <div class="list-section">
      <p class="caption">{v.caption}</p>
      <ul class="rows">
        {v.rows.map((r, i) => {
          const on = Boolean(r.on);
          const cls = ["row-item", over === i && dragFrom !== null && dragFrom !== i ? "drop-target" : "", dragFrom === i ? "dragging" : ""];
          return (
            <li
              key={r.id}
              class={cls.join(" ").trim()}
              data-id={r.id}
              draggable
              onDragStart={(e) => {
                setDragFrom(i);
                e.dataTransfer?.setData("text/plain", String(i));
                if (e.dataTransfer) e.dataTransfer.effectAllowed = "move";
              }}
              onDragEnter={(e) => {
                e.preventDefault();
                setOver(i);
              }}
              onDragOver={(e) => {
                e.preventDefault();
                if (e.dataTransfer) e.dataTransfer.dropEffect = "move";
              }}
              onDrop={(e) => {
                e.preventDefault();
                // Only rows of this list move; anything else dropped here is ignored.
                const from = dragFrom;
                setDragFrom(null);
                setOver(null);
                if (from !== null) move(from, i);
              }}
              onDragEnd={() => {
                setDragFrom(null);
                setOver(null);
              }}
            >
              <button
                type="button"
                class="handle"
                title={Tx("Drag to reorder")}
                aria-label={Tx("Drag to reorder")}
                onKeyDown={(e) => {
                  // The keyboard's way to reorder: Alt with an arrow moves the row.
                  if (!e.altKey) return;
                  if (e.key === "ArrowUp" || e.key === "ArrowDown") {
                    e.preventDefault();
                    const to = i + (e.key === "ArrowUp" ? -1 : 1);
                    move(i, to);
                    const id = r.id;
                    requestAnimationFrame(() =>
                      document
                        .querySelector<HTMLElement>(`.row-item[data-id="${CSS.escape(id)}"] .handle`)
                        ?.focus(),
                    );
                  }
                }}
              >
                ≡
              </button>
              <span class="row-name" style={props.faces ? { fontFamily: `"${r.id}", serif` } : undefined}>
                {r.label}
              </span>
              <label class="switch">
                <input
                  type="checkbox"
                  role="switch"
                  checked={on}
                  aria-checked={on}
                  aria-label={r.label}
                  onChange={(e) =>
                    void run({ a: "list.toggle", list: props.list, id: r.id, on: e.currentTarget.checked ? 1 : 0 })
                  }
                />
                <span class="track" aria-hidden="true" />
              </label>
            </li>
          );
        })}
      </ul>
      <p class="hint">{v.hint}</p>
    </div>
  );
}

function openLicences() {
  const text = signal<string | null>(null);
  const failed = signal<string | null>(null);
  fetch("fonts/LICENSES.txt")
    .then(async (r) => {
      if (!r.ok) throw new Error(`${r.status} ${r.statusText}`.trim());
      text.value = await r.text();
    })
    .catch((e: unknown) => {
      failed.value = Tx("Could not load the licences: ") + (e instanceof Error ? e.message : String(e));
    });
  showModal({
    label: Tx("Font licences"),
    wide: true,
    content: () => (
      <div class="licences">
        <header class="modal-head">
          <h2>{Tx("Font licences")}</h2>
          <button type="button" class="primary" onClick={closeModal}>
            {Tx("Done")}
          </button>
        </header>
        {failed.value ? (
          <p class="error-text">{failed.value}</p>
        ) : text.value === null ? (
          <p class="muted">{Tx("Loading…")}</p>
        ) : (
          <pre class="licence-text">{text.value}</pre>
        )}
      </div>
    ),
  });
}

const SECTIONS: Section[] = [
  { id: "general", title: () => Tx("General"), icon: "⚙", body: () => <GeneralSection /> },
  { id: "new", title: () => Tx("New zines"), icon: "✚", body: () => <NewZinesSection /> },
  { id: "export", title: () => Tx("Export"), icon: "⇪", body: () => <ExportSection /> },
  { id: "photos", title: () => Tx("Photos"), icon: "▣", body: () => <PhotoFoldersSection /> },
  { id: "z", title: () => Tx("Zine types"), icon: "▦", body: () => <ListRows list="z" /> },
  {
    id: "f",
    title: () => Tx("Fonts"),
    icon: "Aa",
    body: () => (
      <>
        <ListRows list="f" faces />
        <button
          type="button"
          class="quiet"
          onClick={(e) => e.currentTarget.parentElement?.querySelector<HTMLInputElement>("input.font-files")?.click()}
        >
          {Tx("Add font files…")}
        </button>
        <input
          type="file"
          class="font-files"
          accept={FONT_FILE_TYPES}
          multiple
          hidden
          onChange={(e) => {
            const input = e.currentTarget;
            const files = [...(input.files ?? [])];
            input.value = "";
            void addFontFiles(files);
          }}
        />
        <button type="button" class="quiet" onClick={openLicences}>
          {Tx("Font licences…")}
        </button>
      </>
    ),
  },
];

function SettingsBody() {
  const current = SECTIONS.find((s) => s.id === section.value) ?? SECTIONS[0];
  const body = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (body.current) body.current.scrollTop = scrolled.get(current.id) ?? 0;
  }, [current.id]);
  return (
    <div class="settings">
      <header class="modal-head">
        <h2>{Tx("Settings")}</h2>
        <button type="button" class="primary" onClick={closeModal}>
          {Tx("Done")}
        </button>
      </header>
      <div class="settings-grid">
        <nav class="sections" aria-label={Tx("Settings")}>
          {SECTIONS.map((s) => (
            <button
              type="button"
              key={s.id}
              class={s.id === current.id ? "section chosen" : "section"}
              aria-current={s.id === current.id ? "page" : undefined}
              onClick={() => (section.value = s.id)}
            >
              <span class="icon" aria-hidden="true">
                {s.icon}
              </span>
              {s.title()}
            </button>
          ))}
        </nav>
        <div
          class="section-body"
          ref={body}
          onScroll={(e) => scrolled.set(current.id, e.currentTarget.scrollTop)}
        >
          <h3>{current.title()}</h3>
          {current.body()}
        </div>
      </div>
    </div>
  );
}

export function openSettings(): void {
  showModal({ label: Tx("Settings"), content: () => <SettingsBody />, wide: true });
}
