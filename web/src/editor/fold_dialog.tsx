// "Change fold": pours every page of the zine, in reading order, onto sheets
// of another fold. The engine does the pouring and records it as one step.
import { useEffect, useRef, useState } from "preact/hooks";
import { run } from "../api/actions";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { Tx } from "../i18n/tx";
import { MenuRow } from "./controls";
import { closeModal, showModal } from "./modal";
import { markAll } from "./redraw";
import { scrollSheetIntoView } from "./zines";
import { versionBeforeBigChange } from "../store/versions";

interface FoldDialogView {
  entries: { fold: string; vi: number; label: string }[];
  fold: string;
  vi: number;
  o: "p" | "l";
  line: string;
  canApply: boolean;
}

interface Pick {
  fold: string;
  vi: number;
  o: "p" | "l";
}

const keyOf = (fold: string, vi: number) => `${fold}\u0001${vi}`;

/** Pours the zine into the chosen fold; `after` runs once it has. */
export async function applyFold(pick: Pick, after?: () => void): Promise<void> {
  void versionBeforeBigChange("auto");
  const answer = await run<{ done?: boolean; sheet?: number }>({ a: "zine.refold", ...pick });
  if (!answer?.done) return;
  markAll();
  if (typeof answer.sheet === "number") scrollSheetIntoView(answer.sheet);
  after?.();
}

function FoldDialog(props: { after?: () => void }) {
  void revision.value;
  const [pick, setPick] = useState<Pick | null>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  // The modal focuses its box once it has mounted; the heading takes the
  // focus after that.
  useEffect(() => {
    const t = window.setTimeout(() => heading.current?.focus(), 0);
    return () => window.clearTimeout(t);
  }, []);

  let d: FoldDialogView;
  try {
    d = view<FoldDialogView>("fold.dialog", pick ?? {});
  } catch {
    return null; // the zine closed under the dialog
  }
  const chosen: Pick = { fold: d.fold, vi: d.vi, o: d.o };
  const options: [string, string][] = d.entries.map((e) => [keyOf(e.fold, e.vi), e.label]);

  // Keys typed here belong to the dialog alone; Escape still closes it.
  const keep = (e: KeyboardEvent) => {
    e.stopPropagation();
    if (e.type === "keydown" && e.key === "Escape") {
      e.preventDefault();
      closeModal();
    }
  };

  return (
    <div class="fold-dialog" onKeyDown={keep} onKeyUp={keep} onKeyPress={keep}>
      <h2 tabIndex={-1} ref={heading}>
        {Tx("Change fold")}
      </h2>
      <MenuRow
        label={Tx("Fold")}
        id="fold-dialog-fold"
        value={keyOf(d.fold, d.vi)}
        options={options}
        onChange={(k) => {
          const e = d.entries.find((x) => keyOf(x.fold, x.vi) === k);
          if (e) setPick({ ...chosen, fold: e.fold, vi: e.vi });
        }}
      />
      <MenuRow
        label={Tx("Orientation")}
        id="fold-dialog-orientation"
        value={d.o}
        options={[
          ["p", Tx("Portrait")],
          ["l", Tx("Landscape")],
        ]}
        onChange={(o) => setPick({ ...chosen, o })}
      />
      <p class="fold-line">{d.line}</p>
      <div class="dialog-buttons">
        <button type="button" onClick={closeModal}>
          {Tx("Cancel")}
        </button>
        <button
          type="button"
          class="primary"
          disabled={!d.canApply}
          onClick={() => {
            closeModal();
            void applyFold(chosen, props.after);
          }}
        >
          {Tx("Apply")}
        </button>
      </div>
    </div>
  );
}

/** Opens the "Change fold" dialog for the current sheet. */
export function openFoldDialog(after?: () => void): void {
  showModal({ label: Tx("Change fold"), content: () => <FoldDialog after={after} /> });
}
