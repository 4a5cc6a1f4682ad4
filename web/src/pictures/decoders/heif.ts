// HEIF pictures: every top-level image (at most 20) becomes a JPEG photo.
import { view } from "../../api/engine";
import { checkPictureSize } from "../picture_limit";
import { libModule, rasterFile } from "./kept";

interface HeifImage {
  get_width(): number;
  get_height(): number;
  display(target: ImageData, done: (d: ImageData | null) => void): void;
  free?(): void;
}
interface HeifLib {
  HeifDecoder: new () => { decode(bytes: Uint8Array): HeifImage[] };
}

let lib: Promise<HeifLib> | null = null;
function need(): Promise<HeifLib> {
  lib ??= libModule<{ default: () => HeifLib | Promise<HeifLib> }>("libheif.mjs")
    .then(async (m) => {
      const made = await m.default();
      const ready = (made as unknown as { ready?: Promise<unknown> }).ready;
      if (ready) await ready;
      return made;
    })
    .catch(() => {
      lib = null;
      throw new Error("library failed to load");
    });
  return lib;
}

export async function heifFiles(file: File): Promise<File[]> {
  const heif = await need();
  const images = new heif.HeifDecoder().decode(new Uint8Array(await file.arrayBuffer()));
  if (!images.length) throw new Error("no image found in file");
  const plan = view<{ taken: number; names: string[] }>("pictures.convert", {
    kind: "heif",
    file: file.name,
    found: images.length,
  });
  const out: File[] = [];
  try {
    const taken = images.slice(0, plan.taken);
    for (let i = 0; i < taken.length; i++) {
      const img = taken[i];
      const w = img.get_width();
      const h = img.get_height();
      checkPictureSize(w, h);
      const target = new ImageData(w, h);
      const got = await new Promise<ImageData | null>((resolve) => img.display(target, resolve));
      if (!got) throw new Error("could not decode this HEIC variant");
      out.push(await rasterFile(got.data, w, h, plan.names[i], "image/jpeg"));
    }
  } finally {
    for (const img of images) img.free?.();
  }
  return out;
}
