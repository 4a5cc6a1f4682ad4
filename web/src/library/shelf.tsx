// The start page's shelf ("Jump back in"): the four zines worked on last,
// the first as a large card that resumes the spread last open. It draws
// nothing itself: the pictures are the cards' and the remembered spread's.
import { useEffect, useState } from "preact/hooks";
import { view } from "../api/engine";
import { Tx } from "../i18n/tx";
import { clock, libraryRevision, readLibrary, slim, type LibraryEntry } from "./entries";
import { MoreButton, menuOnContext } from "./entry_menu";
import { homeOpen, libraryDo } from "./library_actions";
import { chooseProjectFile } from "./open_file";
import { pjUI } from "./projects_page";
import { lastSpread, type RememberedSpread } from "./spread";

interface ShelfCard {
  zid: string;
  name: string;
  title: string;
  picture: "spread" | "cover" | "thumb" | "letter";
  letter: string;
  colour: string;
  when: string;
  resume?: boolean;
  page?: number;
  label?: string;
  button?: string;
}

interface Shown {
  cards: ShelfCard[];
  entries: Map<string, LibraryEntry>;
  spread: RememberedSpread | null;
}

function Picture(props: { card: ShelfCard; entry: LibraryEntry; spread: RememberedSpread | null }) {
  const { card, entry, spread } = props;
  if (card.picture === "spread" && spread)
    return (
      <span class="shelf-spread">
        {spread.images.map((src, i) => (
          <img key={i} src={src} alt="" />
        ))}
      </span>
    );
  const src = card.picture === "cover" ? entry.tc : card.picture === "thumb" ? entry.t : "";
  if (src) return <img src={src} alt="" loading="lazy" />;
  return (
    <span class="block-letter" style={{ background: card.colour }}>
      {card.letter}
    </span>
  );
}

function Card(props: { card: ShelfCard; entry: LibraryEntry; spread: RememberedSpread | null; lead: boolean }) {
  const { card, entry, lead } = props;
  const open = () => void libraryDo(() => homeOpen(card.zid));
  return (
    <div class={lead ? "shelf-card lead" : "shelf-card row"} data-zid={card.zid} onContextMenu={menuOnContext(entry)}>
      <button type="button" class="shelf-picture" aria-label={card.title} onClick={open}>
        <Picture {...props} />
      </button>
      <div class="shelf-text">
        {lead && <span class="shelf-label">{card.label}</span>}
        {lead ? (
          <strong class="shelf-name">{card.name}</strong>
        ) : (
          <button type="button" class="shelf-name-button" onClick={open}>
            <strong class="shelf-name">{card.name}</strong>
          </button>
        )}
        <span class="shelf-when">{card.when}</span>
        {lead && (
          <button
            type="button"
            class="primary shelf-go"
            onClick={() => void libraryDo(() => homeOpen(card.zid, card.resume ? card.page : undefined))}
          >
            {card.button}
          </button>
        )}
      </div>
      <MoreButton entry={entry} />
    </div>
  );
}

/** `landPj`: the shelf, filled again whenever the lists refresh; an older fill that finishes late is dropped. */
export function Shelf() {
  const [shown, setShown] = useState<Shown | null>(null);
  const revision = libraryRevision.value;
  useEffect(() => {
    let stale = false;
    void (async () => {
      const { live } = await readLibrary();
      const spread = await lastSpread();
      if (stale) return;
      const cards = view<ShelfCard[]>("library.shelf", {
        live: live.map(slim),
        spread: spread && { key: spread.key, n: spread.n, images: spread.images.length > 0, time: spread.time },
        ...clock(),
      });
      setShown({ cards, entries: new Map(live.map((e) => [e.zid, e])), spread });
    })();
    return () => {
      stale = true;
    };
  }, [revision]);
  if (!shown) return <div class="shelf" aria-label={Tx("Your zines")} />;
  const { cards, entries, spread } = shown;
  const card = (c: ShelfCard, i: number) => {
    const entry = entries.get(c.zid);
    return entry && <Card key={c.zid} card={c} entry={entry} spread={spread} lead={i === 0} />;
  };
  const yours = (
    <button type="button" class="shelf-yours" onClick={() => pjUI()}>
      {Tx("Your zines →")}
    </button>
  );
  return (
    <div class="shelf" aria-label={Tx("Your zines")}>
      {cards.length > 0 && (
        <div class="shelf-top">
          <h2>{Tx("Jump back in")}</h2>
          {yours}
        </div>
      )}
      {cards.length > 0 && (
        <div class={cards.length === 1 ? "shelf-cards alone" : "shelf-cards"}>
          {card(cards[0], 0)}
          {cards.length > 1 && <div class="shelf-stack">{cards.slice(1).map((c, i) => card(c, i + 1))}</div>}
        </div>
      )}
      <div class="shelf-foot">
        {cards.length === 0 && yours}
        <button type="button" class="shelf-open-file" onClick={() => void chooseProjectFile()}>
          {Tx("Open file…")}
        </button>
        <button type="button" class="shelf-deleted" onClick={() => pjUI(true)}>
          {Tx("Recently deleted")}
        </button>
      </div>
    </div>
  );
}
