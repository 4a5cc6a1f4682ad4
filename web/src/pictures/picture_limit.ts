// The pixel limit, checked before a picture is decoded: a few hundred bytes
// can declare a raster of gigabytes. The engine reads the size a header
// declares and holds the rule (the setting mpx), as for the command line.
import { declaredSize, view } from "../api/engine";

// The header's size lies near the front; a JPEG whose camera data pushes it
// further back is read whole.
const HEAD_BYTES = 262144;

/** Throws the reason when a w × h picture is over the limit. */
export function checkPictureSize(w: number, h: number): void {
  const reason = view<string | null>("pictures.limit", { w, h });
  if (reason) throw new Error(reason);
}

/** Throws the reason when the picture a file's header declares is over the limit. */
export async function checkDeclaredSize(file: Blob): Promise<void> {
  let size = declaredSize(new Uint8Array(await file.slice(0, HEAD_BYTES).arrayBuffer()));
  if (!size && file.size > HEAD_BYTES) size = declaredSize(new Uint8Array(await file.arrayBuffer()));
  if (size) checkPictureSize(size[0], size[1]);
}
