// The fold guide window of the sheet being edited: its fold and variant, how
// to read the diagram, and the guide itself.
import { view } from "../api/engine";
import { Tx } from "../i18n/tx";
import { closeModal, showModal } from "../editor/modal";
import type { EditorView } from "../editor/zines";
import { FoldGuide } from "./fold_guide";

const WIDTH = 400;

export function openFoldGuide(sheet: number): void {
  const s = view<EditorView>("editor").sheets[sheet];
  if (!s) return;
  const title = `${s.foldName}: ${s.variant}`;
  showModal({
    label: title,
    content: () => (
      <div class="fold-guide-window">
        <header class="modal-head">
          <h2>{title}</h2>
        </header>
        <p>{Tx("Red = cut. Dashed = fold. Rotated labels show how each panel prints.")}</p>
        <FoldGuide fold={s.fold} vi={s.vi} aspect={s.ph / s.pw} pw={s.pw} width={WIDTH} />
        <button type="button" class="fold-guide-close" onClick={closeModal}>
          {Tx("Close")}
        </button>
      </div>
    ),
  });
}
