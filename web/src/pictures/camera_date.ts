// The camera date of a file, read by the engine from the file's first bytes.
import { exifDate } from "../api/engine";

const HEAD_BYTES = 262144;

/** Ms since 1970 from the file's own record of when it was taken, 0 when none. */
export async function cameraDate(file: Blob): Promise<number> {
  return exifDate(new Uint8Array(await file.slice(0, HEAD_BYTES).arrayBuffer()));
}
