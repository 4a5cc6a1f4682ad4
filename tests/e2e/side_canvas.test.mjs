// A side drawn in the page's canvas against the same side drawn natively for
// export: the draw list the engine records is replayed by the page's own
// painter with the page's fonts and pictures decoded by the browser, and must
// give the reference picture but for anti-aliasing and resampling. The
// engine measured its texts with the native fonts; the page's Canvas must
// measure them the same, or text boxes and hit tests would drift.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { build } from "esbuild";
import { start, zineWithPhotos } from "./harness.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const fixtures = path.join(root, "tests/fixtures");
const bin = process.env.QUIREFOLD_BIN ?? path.join(root, "build/native/host/quirefold");

let app;
let painter;
let tmp;
before(async () => {
  app = await start();
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-side-"));
  const out = await build({
    entryPoints: [path.join(root, "web/src/draw/canvas_painter.ts")],
    bundle: true,
    format: "iife",
    globalName: "QfPaint",
    write: false,
  });
  painter = out.outputFiles[0].text;
});
after(async () => {
  await app?.close();
  if (tmp) fs.rmSync(tmp, { recursive: true, force: true });
});

function drawList(zine, args) {
  const file = path.join(tmp, `${zine}.json`);
  execFileSync(bin, ["render", path.join(fixtures, "zines", zine), ...args, "--list", file]);
  return JSON.parse(fs.readFileSync(file, "utf8"));
}

const photos = (zine) => zineWithPhotos(path.join(fixtures, "zines", zine));

// Replays the list on a canvas of the list's size; answers how many pixels
// are far from the reference picture.
async function compare(page, list, pics, golden) {
  const png = fs.readFileSync(path.join(fixtures, "golden", golden)).toString("base64");
  return page.evaluate(
    async ({ list, pics, src }) => {
      const families = new Set();
      for (const op of list.ops) if (op[0] === "text") families.add(`${op[5]} 16px "${op[4]}"`);
      await Promise.all([...families].map((f) => document.fonts.load(f)));
      const images = new Map();
      for (const [id, url] of Object.entries(pics)) {
        const blob = await (await fetch(url)).blob();
        images.set(window.QfPaint.imageKey(id, "f"), await createImageBitmap(blob));
      }
      const canvas = new OffscreenCanvas(list.w, list.h);
      const ctx = canvas.getContext("2d");
      window.QfPaint.paint(ctx, list.ops, images);

      const img = new Image();
      img.src = src;
      await img.decode();
      const ref = new OffscreenCanvas(img.width, img.height).getContext("2d");
      ref.drawImage(img, 0, 0);
      const a = ctx.getImageData(0, 0, list.w, list.h).data;
      const b = ref.getImageData(0, 0, img.width, img.height).data;
      let far = 0;
      let near = 0;
      for (let i = 0; i < a.length; i += 4) {
        const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
        if (d >= 96) far++;
        else if (d >= 24) near++;
      }
      return { far, near, total: list.w * list.h, size: [img.width, img.height] };
    },
    { list, pics, src: `data:image/png;base64,${png}` },
  );
}

const CASES = [
  ["drawn", ["--dpi", "72", "--placeholders"], "side-drawn.png"],
  ["spine", ["--dpi", "72"], "side-spine.png"],
  ["drawn", ["--page", "5", "--dpi", "120"], "page-drawn-5.png"],
  ["drawn", ["--dpi", "24"], "side-drawn-small.png"],
];

test("sides and pages drawn on the page's canvas match the export's pictures", async () => {
  const page = await app.newPage();
  await page.addScriptTag({ content: painter });
  for (const [zine, args, golden] of CASES) {
    const list = drawList(zine, args);
    const d = await compare(page, list, photos(zine).photos, golden);
    assert.deepEqual(d.size, [list.w, list.h], golden);
    // Edges of resampled photos and of letters move by a pixel between the
    // two; a photo out of place, a missing text or a wrong turn moves far
    // more than these shares.
    assert.ok(d.far < d.total * 0.004, `${golden}: ${d.far} of ${d.total} pixels far off`);
    assert.ok(d.near < d.total * 0.03, `${golden}: ${d.near} of ${d.total} pixels somewhat off`);
  }
  assert.deepEqual(app.errors, []);
});

test("the page's Canvas measures texts as the engine laid them out", async () => {
  const page = await app.newPage();
  await page.addScriptTag({ content: painter });
  const list = drawList("drawn", ["--dpi", "150", "--placeholders"]);
  const { manifest } = photos("drawn");
  const sheet = manifest.docs[0];
  const u = list.w / sheet.pw;
  const measured = await page.evaluate(
    async ({ texts, u }) => {
      await Promise.all(texts.map((t) => document.fonts.load(`${t.w} 16px "${t.font}"`)));
      return texts.map((t) => {
        const size = t.fs * u;
        const widths = t.t
          .split("\n")
          .map((line) => window.QfPaint.measureText(line, t.font, t.w, false, size, ((t.ls ?? 0) / 100) * size));
        const pad = t.bg ? (t.bgp ?? 2) * u : 0;
        return Math.max(...widths) + 2 * pad;
      });
    },
    { texts: sheet.sides[0].texts, u },
  );
  assert.equal(measured.length, list.boxes.length);
  measured.forEach((w, i) => {
    assert.ok(w > 10, `text ${i} has a width`);
    assert.ok(Math.abs(w - list.boxes[i][0]) < 0.5, `text ${i}: canvas ${w}, engine ${list.boxes[i][0]}`);
  });
});
