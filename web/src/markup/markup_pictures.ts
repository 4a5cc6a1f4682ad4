// The markup pictures older zines carry (PNGs as data: URLs), each decoded
// once per id and held while the program runs, so the sheets, the pages and
// the markup editor draw them; one not yet decoded is not drawn.
import { effect } from "@preact/signals";
import { view } from "../api/engine";
import { revision } from "../api/revision";
import { setPhotoImage } from "../editor/photo_images";

const asked = new Set<string>();

async function decode(id: string): Promise<void> {
  const png = view<string | null>("markup.picture", { id });
  if (typeof png !== "string" || !png.startsWith("data:image/png;base64,")) return;
  try {
    const blob = await (await fetch(png)).blob();
    setPhotoImage(id, "f", await createImageBitmap(blob));
  } catch {
    // A picture that does not decode stays undrawn, as one not yet decoded.
  }
}

/** Follows the open zines: every markup picture a zine names is decoded once. */
export function keepMarkupPictures(): () => void {
  return effect(() => {
    void revision.value;
    let ids: string[];
    try {
      ids = view<string[]>("markup.pictures");
    } catch {
      return; // no zine open
    }
    for (const id of ids) {
      if (asked.has(id)) continue;
      asked.add(id);
      void decode(id);
    }
  });
}
