// The 24 MP photos the side-by-side benchmarks share, made once with
// libvips into a folder of the build and kept there.
import { execFile } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";

const sh = (script) => promisify(execFile)("sh", ["-c", script]);

// A photo-like picture: smooth colour fields with grain over them, so that
// the JPEG carries as much detail as a camera's does and decodes as slowly.
function photoScript(file, seed, W, H) {
  const b = (n) => `vips perlin b${n}.v ${W} ${H} --cell-size ${700 + 90 * n} --seed ${seed * 3 + n}`;
  return [
    "set -e",
    'cd "$(mktemp -d)"',
    "trap 'rm -rf \"$PWD\"' EXIT",
    b(0), b(1), b(2),
    'vips bandjoin "b0.v b1.v b2.v" field.v',
    `vips gaussnoise grain.v ${W} ${H} --sigma 14 --mean 0`,
    "vips linear field.v lifted.v 120 128",
    "vips add lifted.v grain.v sum.v",
    `vips cast sum.v "${file}.part.jpg[Q=90]" uchar`,
    `mv "${file}.part.jpg" "${file}"`,
  ].join("\n");
}

// The paths of `count` photos of W × H in `folder`, the missing ones made.
export async function photoInputs(folder, count, W, H) {
  fs.mkdirSync(folder, { recursive: true });
  const names = Array.from({ length: count }, (_, i) => `photo-${String(i + 1).padStart(2, "0")}.jpg`);
  const missing = names.filter((n) => !fs.existsSync(path.join(folder, n)));
  if (missing.length) console.log(`making ${missing.length} photos of ${W} × ${H} in ${folder} (once)`);
  // A few at a time: each holds some hundred megabytes of intermediate files.
  const queue = [...missing];
  const worker = async () => {
    for (let n; (n = queue.shift()); ) await sh(photoScript(path.join(folder, n), names.indexOf(n) + 1, W, H));
  };
  await Promise.all(Array.from({ length: Math.min(8, os.cpus().length) }, worker));
  return names.map((n) => path.join(folder, n));
}
