// The Selection section of the side panel: what is selected on the sheet,
// a frame part or a text, with "+ Text" in its heading.
import { view } from "../../api/engine";
import { revision } from "../../api/revision";
import { Tx } from "../../i18n/tx";
import { Hint } from "../controls";
import { FrameSection } from "./frame_section";
import { AddTextButton, TextSection } from "./text_section";

export interface SheetSelection {
  panel?: number;
  path?: string;
  text?: number;
}

export function currentSelection(): SheetSelection | null {
  void revision.value;
  try {
    return view<{ selection: SheetSelection | null }>("selection").selection;
  } catch {
    return null;
  }
}

export function SelectionSection() {
  const sel = currentSelection();
  return (
    <section class="panel-section selection-section" aria-label={Tx("Selection")}>
      <h3>
        {Tx("Selection")}
        <AddTextButton />
      </h3>
      {sel?.text !== undefined ? (
        <TextSection text={sel.text} />
      ) : sel?.panel !== undefined ? (
        <FrameSection panel={sel.panel} path={sel.path ?? ""} />
      ) : (
        <Hint text={Tx("Click a frame or a text on the sheet to edit it here.")} />
      )}
    </section>
  );
}
