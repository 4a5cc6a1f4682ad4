// The new-zine chooser: a fold, one of its variants, a paper, an orientation
// and a name. The engine keeps the choices; this only shows them.
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { FoldGuide } from "../foldguide/fold_guide";
import { Tx } from "../i18n/tx";
import { libraryWays } from "./library_ways";
import { FoldDiagram } from "./fold_diagram";
import { closeModal, showModal } from "./modal";
import { paperUI } from "./paper_menu";
import { enter, tabsView } from "./zines";
import { firstZineTip } from "../store/first_tip";
import { photosUI } from "../photos/photos_window";

export interface ChooserView {
  folds: { id: string; n: string; chosen: boolean }[];
  fold: string;
  name: string;
  variants: string[];
  vi: number;
  paper: string;
  orientation: "p" | "l";
  zineName: string;
  ratio: number;
  sides: number;
  instructions: string;
  /** What to say when every fold is switched off. */
  empty: string;
}

const DIAGRAM_WIDTH = 180;
const GUIDE_WIDTH = 320;

let firstDrawn = false;
function markFirstDrawing() {
  if (firstDrawn) return;
  firstDrawn = true;
  performance.mark("qz-chooser-drawn");
  window.__QZ_CHOOSER_MS__ = performance.now();
}

// `fallbackName`: the name the zine takes when the user typed none.
async function startZine(c: ChooserView, fallbackName: string | null = null): Promise<boolean> {
  const answer = await run({
    a: "zine.start",
    fold: c.fold,
    vi: c.vi,
    paper: c.paper,
    o: c.orientation,
    name: c.zineName.trim() || fallbackName || "",
    add: false,
  });
  if (answer) {
    closeModal();
    void firstZineTip();
  }
  return !!answer;
}

// The choices as they stand when the photos are picked start the zine.
function startFromPhotos(): void {
  photosUI({ start: (name) => startZine(view<ChooserView>("chooser"), name) });
}

export function Chooser() {
  void revision.value;
  const c = view<ChooserView>("chooser");
  const zineOpen = tabsView().zine !== null;
  return (
    <section class="chooser" aria-labelledby="chooser-title">
      <header class="chooser-head">
        <h1 id="chooser-title">{Tx("Quirefold")}</h1>
        <p class="lede">{Tx("Choose a fold, paper size and orientation.")}</p>
      </header>
      {c.folds.length === 0 ? (
        <p class="chooser-empty">{c.empty}</p>
      ) : (
        <div class="chooser-body">
          <nav class="folds" aria-label={Tx("Folds")}>
            {c.folds.map((f) => (
              <button
                type="button"
                key={f.id}
                class={f.chosen ? "fold chosen" : "fold"}
                aria-pressed={f.chosen}
                data-fold={f.id}
                onClick={() => void run({ a: "chooser.fold", id: f.id })}
              >
                {f.n}
              </button>
            ))}
          </nav>
          <div class="fold-detail">
            <h2 class="fold-name">{c.name}</h2>
            <div class="variants" role="group" aria-label={Tx("Variants")}>
                {c.variants.map((t, i) => (
                  <button
                    type="button"
                    key={t}
                    class={i === c.vi ? "variant chosen" : "variant"}
                    aria-pressed={i === c.vi}
                    onClick={() => void run({ a: "chooser.variant", vi: i })}
                  >
                    {t}
                  </button>
                ))}
            </div>
            <FoldDiagram
              fold={c.fold}
              vi={c.vi}
              sides={c.sides}
              ratio={c.ratio}
              width={DIAGRAM_WIDTH}
              onDrawn={markFirstDrawing}
            />
            <FoldGuide key={`${c.fold}/${c.vi}/${c.ratio}`} fold={c.fold} vi={c.vi} aspect={c.ratio} width={GUIDE_WIDTH} />
            <p class="instructions">{c.instructions}</p>
            <div class="row paper-row">
              <label class="row-label" for="chooser-paper">
                {Tx("Paper")}
              </label>
              {paperUI(c.paper, (p) => void run({ a: "chooser.paper", p }), "chooser-paper")}
              <div class="segmented" role="group" aria-label={Tx("Orientation")}>
                {(
                  [
                    ["p", Tx("Portrait")],
                    ["l", Tx("Landscape")],
                  ] as const
                ).map(([o, label]) => (
                  <button
                    type="button"
                    key={o}
                    class={c.orientation === o ? "chosen" : ""}
                    aria-pressed={c.orientation === o}
                    onClick={() => void run({ a: "chooser.orientation", o })}
                  >
                    {label}
                  </button>
                ))}
              </div>
            </div>
            <div class="row">
              <label class="row-label" for="chooser-name">
                {Tx("Name")}
              </label>
              <input
                id="chooser-name"
                type="text"
                size={22}
                placeholder={Tx("Untitled zine")}
                value={c.zineName}
                onInput={(e) => void run({ a: "chooser.name", n: e.currentTarget.value })}
                onKeyDown={(e) => {
                  if (e.key === "Enter" && !e.isComposing) {
                    e.preventDefault();
                    void startZine(view<ChooserView>("chooser"));
                  }
                }}
              />
            </div>
            <div class="row chooser-actions">
              <button type="button" class="primary start-zine" onClick={() => void startZine(c)}>
                {Tx("Start zine")}
              </button>
              <button type="button" class="start-from-photos" onClick={startFromPhotos}>
                {Tx("Start from Photos…")}
              </button>
              {zineOpen && (
                <button
                  type="button"
                  class="back-to-zine"
                  onClick={() => {
                    closeModal();
                    enter();
                  }}
                >
                  {Tx("Back to current zine")}
                </button>
              )}
            </div>
          </div>
        </div>
      )}
      <footer class="chooser-foot">
        <button type="button" class="link open-project-file" onClick={() => libraryWays.openFile()}>
          {Tx("Open project file…")}
        </button>
        <button type="button" class="link all-projects" onClick={() => libraryWays.projects()}>
          {Tx("All projects…")}
        </button>
      </footer>
    </section>
  );
}

/** Shows the chooser in a window of its own. */
export function openChooser(): void {
  showModal({ label: Tx("New zine"), content: () => <Chooser />, wide: true });
}
