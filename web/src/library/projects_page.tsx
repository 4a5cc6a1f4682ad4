// The Projects page ("Your zines"): every zine in the store by group, with
// a search, an order, and a grid or a list. Cards open their zine, or, in
// Recently deleted, bring it back.
import { signal } from "@preact/signals";
import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { settings } from "../api/settings";
import { openChooser } from "../editor/chooser";
import { closeModal, showModal } from "../editor/modal";
import { Tx } from "../i18n/tx";
import { clock, libraryRevision, readLibrary, slim, type Library, type LibraryEntry } from "./entries";
import { MoreButton, menuOnContext } from "./entry_menu";
import { homeOpen, libraryDo, zsRestore } from "./library_actions";
import { chooseProjectFile } from "./open_file";

type Group = "all" | "recent" | "deleted";

interface ProjectCard {
  zid: string;
  name: string;
  trashed: boolean;
  title: string;
  when: string;
  detail: string;
  letter: string;
  colour: string;
}

interface ProjectsView {
  cards: ProjectCard[];
  counts: Record<Group, number>;
  empty: string;
}

const group = signal<Group>("all");
const search = signal("");
const byName = signal(false);

const GROUPS: { id: Group; label: () => string }[] = [
  { id: "all", label: () => Tx("Your zines") },
  { id: "recent", label: () => Tx("Recent") },
  { id: "deleted", label: () => Tx("Recently deleted") },
];

function Card(props: { card: ProjectCard; entry: LibraryEntry }) {
  const { card, entry } = props;
  const [working, setWorking] = useState(false);
  const act = () => {
    setWorking(true);
    void libraryDo(() => (card.trashed ? zsRestore(entry) : homeOpen(card.zid))).finally(() => setWorking(false));
  };
  const src = entry.tc || entry.t;
  return (
    <div class="lib-card" data-zid={card.zid} onContextMenu={card.trashed ? undefined : menuOnContext(entry)}>
      <button type="button" class="lib-open" title={card.title} disabled={working} onClick={act}>
        <span class="lib-cover">
          {src ? (
            <img src={src} alt="" loading="lazy" />
          ) : (
            <span class="block-letter" style={{ background: card.colour }}>
              {card.letter}
            </span>
          )}
        </span>
        <strong class="lib-name">{card.name}</strong>
        <span class="lib-when">{card.when}</span>
        {card.detail && <span class="lib-detail">{card.detail}</span>}
      </button>
      {card.trashed ? (
        <button type="button" class="lib-restore" disabled={working} onClick={act}>
          {Tx("Restore")}
        </button>
      ) : (
        <MoreButton entry={entry} />
      )}
    </div>
  );
}

function ProjectsPage() {
  const [library, setLibrary] = useState<Library | null>(null);
  const revision = libraryRevision.value;
  const searchBox = useRef<HTMLInputElement>(null);
  const cardsBox = useRef<HTMLDivElement>(null);
  // After the window has taken the focus for itself.
  useEffect(() => {
    const frame = requestAnimationFrame(() => searchBox.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);
  useEffect(() => {
    let stale = false;
    void readLibrary().then((l) => {
      if (!stale) setLibrary(l);
    });
    return () => {
      stale = true;
    };
  }, [revision]);
  // The scroll position stays across refills, and goes back to the top when
  // the group, the search or the order changes.
  useLayoutEffect(() => cardsBox.current?.scrollTo({ top: 0 }), [group.value, search.value, byName.value]);

  const listed = settings.value.libList === true;
  const shown =
    library &&
    view<ProjectsView>("library.projects", {
      live: library.live.map(slim),
      deleted: library.deleted.map(slim),
      group: group.value,
      search: search.value,
      byName: byName.value,
      ...clock(),
    });
  const entries = new Map([...(library?.live ?? []), ...(library?.deleted ?? [])].map((e) => [e.zid, e]));
  const title = GROUPS.find((g) => g.id === group.value)?.label() ?? "";
  return (
    <div class="projects">
      <nav class="projects-side">
        <button
          type="button"
          class="primary"
          onClick={() => {
            closeModal();
            openChooser();
          }}
        >
          {Tx("New zine")}
        </button>
        <button type="button" class="projects-open-file" onClick={() => void chooseProjectFile()}>
          {Tx("Open file…")}
        </button>
        <h3>{Tx("Library")}</h3>
        {GROUPS.map((g) => (
          <button
            key={g.id}
            type="button"
            class={g.id === group.value ? "projects-group chosen" : "projects-group"}
            data-group={g.id}
            aria-pressed={g.id === group.value}
            onClick={() => {
              group.value = g.id;
              search.value = "";
            }}
          >
            <span>{g.label()}</span>
            <span class="count">{shown ? shown.counts[g.id] : ""}</span>
          </button>
        ))}
      </nav>
      <section class="projects-main">
        <header class="projects-head">
          <h2>{title}</h2>
          <button type="button" class="projects-close" title={Tx("Close (Esc)")} aria-label={Tx("Close (Esc)")} onClick={closeModal}>
            ×
          </button>
        </header>
        <div class="projects-tools">
          <input
            ref={searchBox}
            type="search"
            class="projects-search"
            placeholder={Tx("Search zines")}
            aria-label={Tx("Search zines")}
            value={search.value}
            onInput={(e) => (search.value = e.currentTarget.value)}
          />
          <select
            class="projects-sort"
            aria-label={Tx("Sort zines")}
            value={byName.value ? "name" : "new"}
            onChange={(e) => (byName.value = e.currentTarget.value === "name")}
          >
            <option value="new">{Tx("Newest first")}</option>
            <option value="name">{Tx("By name")}</option>
          </select>
          <button
            type="button"
            aria-pressed={!listed}
            class={listed ? "view-grid" : "view-grid chosen"}
            onClick={() => void run({ a: "settings.set", k: "libList", v: false })}
          >
            {Tx("Grid view")}
          </button>
          <button
            type="button"
            aria-pressed={listed}
            class={listed ? "view-list chosen" : "view-list"}
            onClick={() => void run({ a: "settings.set", k: "libList", v: true })}
          >
            {Tx("List view")}
          </button>
        </div>
        {group.value === "deleted" && (
          <p class="projects-note">{Tx("Zines stay here for 30 days. Select a zine to restore it.")}</p>
        )}
        <div ref={cardsBox} class={listed ? "projects-cards listed" : "projects-cards"}>
          {!shown ? (
            <p class="projects-empty">{Tx("Looking for your projects…")}</p>
          ) : shown.cards.length === 0 ? (
            <p class="projects-empty">{shown.empty}</p>
          ) : (
            shown.cards.map((c) => {
              const entry = entries.get(c.zid);
              return entry && <Card key={c.zid} card={c} entry={entry} />;
            })
          )}
        </div>
      </section>
    </div>
  );
}

/** `pjUI`: opens the Projects page, on Recently deleted when asked. */
export function pjUI(deleted = false): void {
  group.value = deleted ? "deleted" : "all";
  search.value = "";
  showModal({ label: Tx("Your zines"), content: () => <ProjectsPage />, wide: true });
}
