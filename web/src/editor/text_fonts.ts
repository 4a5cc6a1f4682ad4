// The type faces a zine's texts are set in. Canvas draws with whatever face
// is loaded at that moment and never redraws by itself, so each face a text
// uses is asked for once; when one arrives, the sheets are drawn again.

interface TextLike {
  font?: unknown;
  w?: unknown;
}
interface SideLike {
  texts?: TextLike[];
}
interface SheetLike {
  sides?: SideLike[];
  spine?: { t?: unknown; font?: unknown; wt?: unknown };
}

// Empty frames carry their panel's label in this face.
const LABEL_FACE = '500 16px "Fraunces"';

const asked = new Map<string, Promise<boolean>>();

function face(family: unknown, weight: unknown): string | null {
  if (typeof family !== "string" || !family) return null;
  const w = Number(weight);
  const fam = family.replace(/["\\]/g, "");
  return `${Number.isFinite(w) && w > 0 ? Math.round(w) : 400} 16px "${fam}"`;
}

/** The CSS font descriptions of every face the sheets' texts use. */
export function facesOf(sheets: SheetLike[]): string[] {
  const out = new Set<string>([LABEL_FACE]);
  for (const sheet of sheets) {
    for (const side of sheet.sides ?? []) {
      for (const t of side.texts ?? []) {
        const f = face(t.font, t.w);
        if (f) out.add(f);
      }
    }
    const sp = sheet.spine;
    if (sp && typeof sp.t === "string" && sp.t) {
      const f = face(sp.font, sp.wt);
      if (f) out.add(f);
    }
  }
  return [...out];
}

/**
 * Asks for each face not asked for before; `arrived` runs once for every one
 * that finishes loading. Answers a promise that settles when all of them have.
 */
export function askForFaces(faces: string[], arrived: () => void): Promise<void> {
  const waits: Promise<boolean>[] = [];
  for (const f of faces) {
    let p = asked.get(f);
    if (!p) {
      p = document.fonts.load(f).then(
        (loaded) => {
          if (loaded.length > 0) arrived();
          return loaded.length > 0;
        },
        () => false,
      );
      asked.set(f, p);
    }
    waits.push(p);
  }
  return Promise.all(waits).then(() => undefined);
}
