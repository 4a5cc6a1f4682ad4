// The store's save of a large zine after one change, through `quirefold
// serve` in headless Chromium: 50 sheets and 400 photos are saved once, then
// one sheet is renamed and the zine saved again. Prints the bytes each save
// handed the host (only what changed is written: the photos go once) and how
// long each save took, from the forced tick to the last write answered.
// Usage: node bench/store_save.mjs [path/to/quirefold] [sheets] [photos]
import fs from "node:fs";
import path from "node:path";
import { start } from "../tests/e2e/harness.mjs";
import { hold, run } from "../tests/e2e/store_steps.mjs";

if (process.argv[2]) process.env.QUIREFOLD_BIN = path.resolve(process.argv[2]);
const sheets = Number(process.argv[3] ?? 50);
const photos = Number(process.argv[4] ?? 400);

const app = await start();
try {
  const page = await app.newPage();
  await hold(page);
  await run(page, { a: "zine.start", fold: "mini8", vi: 0, paper: "A4", o: "l", name: "Bench", add: false });
  for (let i = 1; i < sheets; i++) await run(page, { a: "sheet.add" });

  // Photos of about 300 KB, each file its own bytes, taken in as intake would.
  await page.evaluate(async (count) => {
    const c = new OffscreenCanvas(1600, 1200);
    const g = c.getContext("2d");
    const records = [];
    const files = [];
    for (let i = 0; i < count; i++) {
      g.fillStyle = `hsl(${(i * 37) % 360}, 60%, 50%)`;
      g.fillRect(0, 0, 1600, 1200);
      for (let k = 0; k < 40; k++) {
        g.fillStyle = `hsla(${(i * 13 + k * 29) % 360}, 70%, ${20 + (k % 6) * 12}%, 0.7)`;
        g.fillRect((k * 211 + i) % 1600, (k * 97 + i * 3) % 1200, 180, 140);
      }
      const blob = await c.convertToBlob({ type: "image/jpeg", quality: 0.9 });
      files.push(blob);
      records.push({ name: `photo-${i}.jpg`, type: "image/jpeg", size: blob.size, w: 1600, h: 1200 });
    }
    const hooks = window.__QZ_SHEETS__;
    const answer = await hooks.run({ a: "pictures.add", records });
    answer.ids.forEach((id, i) => hooks.keepFile(id, files[i]));
  }, photos);

  // The store's files with their sizes and times, to tell what a save wrote.
  const files = () => {
    const out = new Map();
    const walk = (dir) => {
      for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, e.name);
        if (e.isDirectory()) walk(p);
        else out.set(p, fs.statSync(p));
      }
    };
    walk(app.store);
    return out;
  };
  const written = (before, after) => {
    let bytes = 0;
    let count = 0;
    for (const [p, st] of after) {
      const was = before.get(p);
      if (was && was.mtimeMs === st.mtimeMs && was.size === st.size) continue;
      bytes += st.size;
      count++;
    }
    return { bytes, writes: count };
  };
  // One forced save, timed in the page until no save runs.
  const save = () =>
    page.evaluate(async () => {
      const s = window.__QZ_STORE__;
      const t0 = performance.now();
      s.tick(true);
      while (!s.idle()) await new Promise((r) => setTimeout(r, 1));
      return performance.now() - t0;
    });

  const empty = files();
  const firstMs = await save();
  const afterFirst = files();
  const first = written(empty, afterFirst);
  await run(page, { a: "sheet.rename", sheet: 10, name: "Renamed" });
  const againMs = await save();
  const { bytes, writes } = written(afterFirst, files());
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`store save, ${sheets} sheets and ${photos} photos:`);
  console.log(`  first save:          ${mb(first.bytes)} MB in ${first.writes} files, ${firstMs.toFixed(0)} ms`);
  console.log(`  after one change:    ${mb(bytes)} MB in ${writes} files, ${againMs.toFixed(0)} ms`);
  console.log(`  written again:       ${((100 * bytes) / first.bytes).toFixed(2)} % of the first save's bytes`);
} finally {
  await app.close();
}
