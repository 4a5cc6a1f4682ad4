// Older project files carried each photo's bytes inside the manifest as a
// data: URL. Opening one keeps those bytes as the photo's own file, exactly
// as they were, so the store writes them into the zine's folder on its first
// save and nothing of the older file is lost.
import { takeStoredPhoto } from "./intake";

interface OlderPhoto {
  id?: unknown;
  name?: unknown;
  type?: unknown;
  f?: unknown;
  data?: unknown;
  t?: unknown;
}

/** The photos of a manifest that carry their bytes as data: URLs, read (a manifest without any gives none). */
export async function dataUrlPhotos(manifest: unknown): Promise<{ id: string; file: File; thumb?: string }[]> {
  const bank = (manifest as { bank?: unknown } | null)?.bank;
  if (!Array.isArray(bank)) return [];
  const out: { id: string; file: File; thumb?: string }[] = [];
  for (const p of bank as OlderPhoto[]) {
    if (typeof p?.id !== "string" || typeof p.data !== "string" || !p.data.startsWith("data:") || p.f) continue;
    try {
      const blob = await (await fetch(p.data)).blob();
      const type = typeof p.type === "string" && p.type ? p.type : blob.type || "image/jpeg";
      const thumb = typeof p.t === "string" && p.t.startsWith("data:image/") ? p.t : undefined;
      out.push({ id: p.id, file: new File([blob], typeof p.name === "string" ? p.name : p.id, { type }), thumb });
    } catch (e) {
      console.warn("older photo:", p.id, e); // it draws as a missing photo, as one that failed to load does
    }
  }
  return out;
}

/** Keeps the read photos as the open zine's own. */
export function takeDataUrlPhotos(photos: { id: string; file: File; thumb?: string }[]): void {
  for (const p of photos) void takeStoredPhoto(p.id, p.file, p.thumb);
}
