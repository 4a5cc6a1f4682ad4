// The start page: the way into a new zine, and the shelf of the zines kept
// in the store; and, for a moment's play, the six floating zines.
import { FloatingZines } from "../game/floating_zines";
import { gameShown, ZinePop } from "../game/zine_pop";
import { Tx } from "../i18n/tx";
import { Shelf } from "../library/shelf";
import { openChooser } from "./chooser";

export function StartPage() {
  return (
    <section class="start-page" aria-labelledby="start-title">
      <div class="start-hero">
        <h1 id="start-title">{Tx("Quirefold")}</h1>
        <button type="button" class="primary start-a-zine" onClick={openChooser}>
          {Tx("Start a Zine!")}
        </button>
      </div>
      <Shelf />
      {gameShown.value ? <ZinePop /> : <FloatingZines />}
    </section>
  );
}
