// The current zine's Pictures as a strip of thumbnails in the side panel.
import { view } from "../api/engine";
import { revision } from "../editor/settings_store";
import { Tx } from "../i18n/tx";
import { carryFromPictures } from "../editor/sheet_input";

// A press on a thumbnail becomes a carry once it has moved this far, so a
// plain click never starts one.
const CARRY_AFTER = 5;

function startCarry(photo: string, down: PointerEvent): void {
  if (down.button !== 0) return;
  down.preventDefault();
  const move = (m: PointerEvent) => {
    if (m.pointerId !== down.pointerId) return;
    if (Math.hypot(m.clientX - down.clientX, m.clientY - down.clientY) < CARRY_AFTER) return;
    stop();
    carryFromPictures(photo, m);
  };
  const stop = () => {
    window.removeEventListener("pointermove", move);
    window.removeEventListener("pointerup", stop);
    window.removeEventListener("pointercancel", stop);
  };
  window.addEventListener("pointermove", move);
  window.addEventListener("pointerup", stop);
  window.addEventListener("pointercancel", stop);
}

interface BankEntry {
  id: string;
  name: string;
  t?: string;
}

function bank(): BankEntry[] {
  try {
    return view<{ bank?: BankEntry[] }>("manifest", { now: Date.now() }).bank ?? [];
  } catch {
    // No zine open: nothing to list.
    return [];
  }
}

export function PicturesStrip() {
  void revision.value;
  const photos = bank();
  return (
    <section class="panel-section pictures-strip pictures" data-pictures>
      <h3>{Tx("Pictures")}</h3>
      <div class="pictures-thumbs">
        {photos.map((p) => (
          <img
            key={p.id}
            class="pictures-thumb"
            src={p.t ?? ""}
            alt={p.name}
            title={p.name}
            draggable={false}
            onPointerDown={(e) => startCarry(p.id, e)}
          />
        ))}
      </div>
    </section>
  );
}
