// Photo intake in the page, as the user feels it: 300 photos of 24 MP
// (6000 × 4000 JPEGs) dropped into a zine's Pictures, through `quirefold
// serve` in headless Chromium, once with 4 encoder workers and once with 8
// (the page sizes its pool from the cores it is told of), in alternate
// rounds. Prints for each: photos per second, the longest gap between
// animation frames while intake runs (a frozen page shows as a long gap),
// the browser's memory at its peak (all its processes' resident memory,
// sampled) and the page's JavaScript heap at the end; then how much faster 8
// workers take the photos in than 4.
// Usage: node bench/intake_page.mjs [path/to/quirefold] [count] [rounds]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openWithPhotos, start, zineWithPhotos } from "../tests/e2e/harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
if (process.argv[2]) process.env.QUIREFOLD_BIN = path.resolve(process.argv[2]);
const count = Number(process.argv[3] ?? 300);
const rounds = Number(process.argv[4] ?? 1);
// The page keeps one core for itself: told of n + 1 cores, it starts n workers.
const WORKERS = [4, 8];
const dir = path.join(root, "tests/fixtures/zines/drawn");

// The resident memory of every process under this one whose name says
// Chromium, in bytes (Linux).
function browserMemory() {
  const kids = new Map();
  const rss = new Map();
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      const name = stat.slice(stat.indexOf("(") + 1, close);
      const fields = stat.slice(close + 2).split(" ");
      const ppid = Number(fields[1]);
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push(Number(d));
      if (/chrom/i.test(name)) rss.set(Number(d), Number(fields[21]) * 4096);
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const walk = (pid) => {
    for (const k of kids.get(pid) ?? []) {
      total += rss.get(k) ?? 0;
      walk(k);
    }
  };
  walk(process.pid);
  return total;
}

const app = await start();
let peak = 0;
const sampler = setInterval(() => (peak = Math.max(peak, browserMemory())), 250);

// One intake of `count` photos into a fresh page with `workers` encoder
// workers: its figures, or null when the page crashed.
async function intakeWith(workers) {
  const page = await app.newPage((p) =>
    p.addInitScript((cores) => Object.defineProperty(Navigator.prototype, "hardwareConcurrency", { get: () => cores }), workers + 1),
  );
  const { manifest, photos } = zineWithPhotos(dir);
  await openWithPhotos(page, manifest, photos);
  await page.waitForSelector('.sheet[data-sheet="0"] canvas');
  const before = (await page.evaluate(() => window.__QZ_VIEW__("manifest", { now: 0 }).bank.length)) ?? 0;

  // A few different pictures, encoded once; each file is one of them with
  // its own comment segment, so every file's bytes differ.
  const made = await page.evaluate(async (count) => {
    const bases = [];
    for (let v = 0; v < 4; v++) {
      const c = new OffscreenCanvas(6000, 4000);
      const g = c.getContext("2d");
      const grad = g.createLinearGradient(0, 0, 6000, 4000);
      grad.addColorStop(0, `hsl(${v * 90}, 60%, 55%)`);
      grad.addColorStop(1, `hsl(${v * 90 + 140}, 50%, 30%)`);
      g.fillStyle = grad;
      g.fillRect(0, 0, 6000, 4000);
      for (let i = 0; i < 60; i++) {
        g.fillStyle = `hsla(${(i * 37 + v * 50) % 360}, 70%, ${30 + (i % 5) * 10}%, 0.6)`;
        g.beginPath();
        g.arc((i * 977) % 6000, (i * 613 + v * 300) % 4000, 80 + (i % 7) * 60, 0, Math.PI * 2);
        g.fill();
      }
      bases.push(await c.convertToBlob({ type: "image/jpeg", quality: 0.85 }));
    }
    const files = [];
    for (let i = 0; i < count; i++) {
      const base = bases[i % bases.length];
      const note = new TextEncoder().encode(`photo ${i}`);
      const com = new Uint8Array([0xff, 0xfe, 0, note.length + 2, ...note]);
      files.push(new File([base.slice(0, 2), com, base.slice(2)], `IMG_${String(i).padStart(4, "0")}.jpg`, {
        type: "image/jpeg",
        lastModified: 1_700_000_000_000 + i * 1000,
      }));
    }
    window.__BENCH_FILES__ = files;
    return { bytes: files.reduce((n, f) => n + f.size, 0) };
  }, count);

  const idle = browserMemory();
  peak = idle;
  const crashed = new Promise((resolve) => page.once("crash", () => resolve(null)));
  const intake = page.evaluate(
    async ({ count, before }) => {
      const files = window.__BENCH_FILES__;
      const bankSize = () => window.__QZ_VIEW__("manifest", { now: 0 }).bank.length;
      let longest = 0;
      let frames = 0;
      let slow = 0;
      let last = performance.now();
      let running = true;
      const tick = (t) => {
        longest = Math.max(longest, t - last);
        if (t - last > 50) slow++;
        last = t;
        frames++;
        if (running) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      const t0 = performance.now();
      const dt = new DataTransfer();
      for (const f of files) dt.items.add(f);
      window.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, bubbles: true, cancelable: true }));
      window.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
      while (bankSize() < before + count) {
        await new Promise((r) => setTimeout(r, 50));
        // Many photos at once are asked about first: take them all.
        const yes = document.querySelector('[role="alertdialog"] button.p, [role="alertdialog"] button:last-of-type');
        if (yes) yes.click();
        if (performance.now() - t0 > 15 * 60 * 1000) break;
      }
      const seconds = (performance.now() - t0) / 1000;
      const during = { longest, frames, slow };
      // Previews are made in the background afterwards, one photo at a time.
      const pending = () => Object.values(window.__QZ_PHOTO_SIZES__?.() ?? {}).some((s) => s.previewPending);
      while (pending() && performance.now() - t0 < 30 * 60 * 1000) await new Promise((r) => setTimeout(r, 100));
      // A build without the picture table's hook cannot tell: no figure.
      const previews = window.__QZ_PHOTO_SIZES__ ? (performance.now() - t0) / 1000 : NaN;
      running = false;
      delete window.__BENCH_FILES__;
      return { added: bankSize() - before, seconds, ...during, previews, all: { longest, frames, slow } };
    },
    { count, before },
  );
  const result = await Promise.race([intake.catch(() => null), crashed]);
  if (!result) {
    console.log(`page intake of ${count} photos of 6000 × 4000, ${workers} workers: the page crashed (out of memory?) before all were in`);
    process.exitCode = 1;
    await page.context().close();
    return null;
  }
  {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("HeapProfiler.collectGarbage").catch(() => {});
    const heap = await cdp.send("Runtime.getHeapUsage");
    if (app.errors.length) throw app.errors[0];
    const mb = (n) => (n / 1048576).toFixed(0);
    console.log(
      `page intake of ${result.added} photos of 6000 × 4000 (${mb(made.bytes)} MB of JPEG), ${workers} workers: ` +
        `${(result.added / result.seconds).toFixed(1)} photos/s (${result.seconds.toFixed(1)} s); ` +
        `longest gap between frames ${result.longest.toFixed(0)} ms (goal ≤ 50) over ${result.frames} frames ` +
        `(${result.slow} over 50 ms); previews all made after ${result.previews.toFixed(1)} s, ` +
        `longest gap until then ${result.all.longest.toFixed(0)} ms over ${result.all.frames} frames ` +
        `(${result.all.slow} over 50 ms); ` +
        `browser memory at its peak ${mb(peak)} MB (before the drop: ${mb(idle)} MB); ` +
        `JS heap at the end ${mb(heap.usedSize)} MB used of ${mb(heap.totalSize)} MB`,
    );
  }
  await page.context().close();
  return result.added / result.seconds;
}

try {
  const speeds = new Map(WORKERS.map((w) => [w, []]));
  for (let r = 0; r < rounds; r++)
    for (const w of r % 2 ? [...WORKERS].reverse() : WORKERS) {
      const speed = await intakeWith(w);
      if (speed) speeds.get(w).push(speed);
    }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const [few, many] = WORKERS.map((w) => speeds.get(w));
  if (few.length && many.length)
    console.log(
      `page intake, ${WORKERS[1]} workers over ${WORKERS[0]}: ${(median(many) / median(few)).toFixed(2)} ` +
        `(${median(many).toFixed(1)} against ${median(few).toFixed(1)} photos/s; ${os.cpus().length} cores)`,
    );
} finally {
  clearInterval(sampler);
  await app.close();
}
