// The versions browser (`zvBrowse`): the zine as it is now and every
// version, newest first under a heading for each day, with the side
// pictures of the one picked; it opens a version as a new zine or restores it.
import { signal } from "@preact/signals";
import { view } from "../api/engine";
import { closeModal, showModal } from "../editor/modal";
import { editorView, tabsView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { clock } from "../library/entries";
import { zvCopy, zvRestore } from "./restore_version";
import { openZines } from "./save_state";
import { saveZine } from "./save_zine";
import { sidePictures, zvList, type Version } from "./versions";

interface Words {
  time: string;
  day: string;
  dayTime: string;
  size: string;
  reason: string;
}

interface Row {
  now: boolean;
  version: Version | null;
  pics: string[];
  sides: number[]; // side pictures per sheet
  words: Words;
}

interface Browsing {
  key: string;
  zid: string;
  name: string;
  rows: Row[];
}

const browsing = signal<Browsing | null>(null);
const picked = signal(0);
const shownPic = signal(0);

// The sheet and side a picture belongs to.
function placeOf(sides: number[], at: number): { sheet: number; side: number; two: boolean } {
  let left = at;
  for (const [sheet, n] of sides.entries()) {
    if (left < n) return { sheet, side: left, two: n === 2 };
    left -= n;
  }
  return { sheet: Math.max(0, sides.length - 1), side: 0, two: false };
}

function caption(row: Row, at: number): string {
  const place = placeOf(row.sides, at);
  let text = `${row.now ? Tx("Now") : row.words.time} · ${Tx("sheet {0} of {1}", place.sheet + 1, row.sides.length)}`;
  if (place.two) text += ` · ${place.side === 0 ? Tx("front") : Tx("back")}`;
  return text;
}

function Preview(props: { b: Browsing }) {
  const row = props.b.rows[picked.value];
  if (!row) return null;
  const count = row.pics.length;
  const at = Math.min(shownPic.value, Math.max(0, count - 1));
  const act = (work: () => Promise<unknown>) => {
    closeModal();
    void work();
  };
  return (
    <section class="versions-preview">
      <div class="versions-caption">
        <button type="button" title={Tx("Previous")} disabled={at <= 0} onClick={() => (shownPic.value = at - 1)}>
          ‹
        </button>
        <span>{caption(row, at)}</span>
        <button type="button" title={Tx("Next")} disabled={at >= count - 1} onClick={() => (shownPic.value = at + 1)}>
          ›
        </button>
      </div>
      <div class="versions-picture">{row.pics[at] ? <img src={row.pics[at]} alt="" /> : null}</div>
      <footer class="versions-buttons">
        <button type="button" onClick={closeModal}>
          {Tx("Cancel")}
        </button>
        <button
          type="button"
          class="versions-copy"
          disabled={row.now}
          onClick={() => row.version && act(() => zvCopy(props.b.zid, row.version as Version))}
        >
          {Tx("Open as a new zine")}
        </button>
        <button
          type="button"
          class="primary versions-restore"
          disabled={row.now}
          onClick={() => row.version && act(() => zvRestore(props.b.key, props.b.zid, row.version as Version))}
        >
          {Tx("Restore this version")}
        </button>
      </footer>
    </section>
  );
}

function Browser() {
  const b = browsing.value;
  if (!b) return null;
  let lastDay = "";
  return (
    <div class="versions">
      <section class="versions-list">
        <h2>{Tx("Versions of “{0}”", b.name)}</h2>
        {b.rows.map((row, i) => {
          const head = !row.now && row.words.day !== lastDay ? row.words.day : null;
          if (!row.now) lastDay = row.words.day;
          return (
            <>
              {head && <h3 class="versions-day">{head}</h3>}
              <button
                key={row.version?.t ?? "now"}
                type="button"
                class={i === picked.value ? "versions-entry chosen" : "versions-entry"}
                data-t={row.version?.t ?? "now"}
                onClick={() => {
                  picked.value = i;
                  shownPic.value = 0;
                }}
              >
                <span class="versions-thumb">{row.pics[0] ? <img src={row.pics[0]} alt="" /> : null}</span>
                <span>
                  <b>{row.now ? Tx("Now") : row.words.time}</b>
                  <br />
                  {row.now ? `${row.words.time} · ${row.words.size}` : row.words.reason}
                </span>
              </button>
            </>
          );
        })}
        {b.rows.length === 1 && (
          <p class="versions-none">
            {Tx(
              "No earlier versions yet. Quirefold keeps one each time you open the zine, every 30 minutes while you work and before big changes.",
            )}
          </p>
        )}
      </section>
      <Preview b={b} />
    </div>
  );
}

/** Opens the versions browser on the zine being edited (saved first when it has no lasting id yet). */
export async function zvBrowse(): Promise<void> {
  const t = tabsView();
  if (t.zine === null || t.startPage) return;
  let z = openZines()[t.zine];
  if (!z) return;
  if (!z.zid) {
    if (!(await saveZine(z.key))) return;
    z = openZines().find((o) => o.key === z?.key) ?? z;
    if (!z.zid) return;
  }
  const index = openZines().findIndex((o) => o.key === z?.key);
  const c = clock();
  // The zine as it is now, counted as a version would count it.
  const cap = view<{ version: Version } | null>("versions.capture", { zine: index, why: "restore", now: c.now, onDisk: [] });
  if (!cap) return;
  const versions = await zvList(z.zid, true);
  const brief = (v: Version) => ({ t: v.t, why: v.why, ns: v.ns, np: v.np });
  const words = view<Words[]>("versions.words", {
    versions: [{ ...brief(cap.version), why: "auto" }, ...versions.map(brief)],
    now: c.now,
    tz: c.tz,
  });
  const rows: Row[] = [
    { now: true, version: null, pics: sidePictures(index), sides: editorView().sheets.map((s) => s.sides), words: words[0] },
    ...versions.map((v, i) => ({
      now: false,
      version: v,
      pics: v.pics ?? [],
      sides: view<number[]>("versions.sides", { man: v.man ?? null }),
      words: words[i + 1],
    })),
  ];
  browsing.value = { key: z.key, zid: z.zid, name: z.name, rows };
  picked.value = rows.length > 1 ? 1 : 0;
  shownPic.value = 0;
  showModal({ label: Tx("Versions of “{0}”", z.name), content: () => <Browser />, wide: true });
}
