// Colour tables in WebAssembly, in headless Chromium on one core (the page's
// own thread): a 24-megapixel photo through a 33³ table by the engine the
// page's workers run (`stackPixels`, SIMD), against a plain scalar trilinear
// loop in JavaScript over the same table in the same run; then the whole
// film process (light, table, grain) against the table alone. The engine's
// figures include copying the pixels in and out, measured on their own too.
// Goals: the table at least 100 MP/s, the film process within 3 × the table.
// Usage: node bench/table_wasm.mjs [path/to/quirefold] [runs]
import path from "node:path";
import { start } from "../tests/e2e/harness.mjs";

if (process.argv[2]) process.env.QUIREFOLD_BIN = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] ?? 5);

const app = await start();
try {
  const page = await app.newPage();
  const r = await page.evaluate(async (runs) => {
    const { default: load } = await import("./engine/quirefold-engine.mjs");
    const engine = await load();
    const W = 6000, H = 4000, n = W * H;
    // Smooth gradients with a little noise, so lookups wander over the table as a real photo's do.
    const px = new Uint8Array(n * 4);
    let seed = 99;
    for (let y = 0, i = 0; y < H; y++)
      for (let x = 0; x < W; x++) {
        seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
        const d = (seed >>> 28) - 8;
        px[i++] = Math.min(255, Math.max(0, Math.floor((x * 255) / W) + d));
        px[i++] = Math.min(255, Math.max(0, Math.floor((y * 255) / H) + d));
        px[i++] = Math.min(255, Math.max(0, Math.floor(((x + y) * 255) / (W + H)) - d));
        px[i++] = 255;
      }
    const looks = JSON.parse(new engine.Engine().view("looks", "{}")).presets;
    const film = looks.find((p) => p.id === "cinestill").p;
    // Without `v` the look is an older one: its table and nothing else.
    const older = { ...film };
    delete older.v;
    const tableKey = JSON.stringify([[older, 1]]);
    const filmKey = JSON.stringify([[film, 1]]);
    const median = (f) => {
      f(); // tables baked, memory grown
      const t = [];
      for (let k = 0; k < runs; k++) {
        const t0 = performance.now();
        f();
        t.push(performance.now() - t0);
      }
      t.sort((a, b) => a - b);
      return t[Math.floor(t.length / 2)];
    };
    const copies = median(() => engine.stackPixels(px, W, H, "", "photo", false));
    const table = median(() => engine.stackPixels(px, W, H, tableKey, "photo", false));
    const whole = median(() => engine.stackPixels(px, W, H, filmKey, "photo", false));
    // The reference: a plain trilinear loop (red, then green, then blue) over a 33³ table.
    const lut = new Float32Array(33 * 33 * 33 * 3);
    for (let i = 0; i < lut.length; i++) lut[i] = ((i * 7919) % 256) * 0.999;
    const cell = new Int32Array(256), frac = new Float64Array(256);
    for (let v = 0; v < 256; v++) {
      const x = (v * 32) / 255;
      cell[v] = Math.min(31, Math.floor(x));
      frac[v] = x - cell[v];
    }
    const out = new Uint8ClampedArray(n * 4);
    const plain = median(() => {
      for (let p = 0; p < n * 4; p += 4) {
        const r = cell[px[p]], g = cell[px[p + 1]], b = cell[px[p + 2]];
        const fr = frac[px[p]], fg = frac[px[p + 1]], fb = frac[px[p + 2]];
        for (let c = 0; c < 3; c++) {
          const at = (dr, dg, db) => lut[(((b + db) * 33 + g + dg) * 33 + r + dr) * 3 + c];
          const l00 = at(0, 0, 0) + (at(1, 0, 0) - at(0, 0, 0)) * fr, l10 = at(0, 1, 0) + (at(1, 1, 0) - at(0, 1, 0)) * fr;
          const l01 = at(0, 0, 1) + (at(1, 0, 1) - at(0, 0, 1)) * fr, l11 = at(0, 1, 1) + (at(1, 1, 1) - at(0, 1, 1)) * fr;
          const c0 = l00 + (l10 - l00) * fg, c1 = l01 + (l11 - l01) * fg;
          out[p + c] = c0 + (c1 - c0) * fb;
        }
        out[p + 3] = px[p + 3];
      }
    });
    return { n, copies, table, whole, plain };
  }, runs);
  const mps = (ms) => (r.n / 1e6 / (ms / 1000)).toFixed(0);
  const own = r.table - r.copies;
  console.log(`WebAssembly table, 24 MP, one core: ${r.table.toFixed(0)} ms with the copies in and out (${mps(r.table)} MP/s; goal ≥ 100), ${own.toFixed(0)} ms without (${mps(own)} MP/s); copies alone ${r.copies.toFixed(0)} ms`);
  console.log(`plain JavaScript trilinear loop: ${r.plain.toFixed(0)} ms (${mps(r.plain)} MP/s): the engine is ${(r.plain / r.table).toFixed(1)} × quicker`);
  console.log(`film process (light, table, grain): ${r.whole.toFixed(0)} ms, ${((r.whole - r.copies) / own).toFixed(2)} × the table alone (goal ≤ 3)`);
} finally {
  await app.close();
}
