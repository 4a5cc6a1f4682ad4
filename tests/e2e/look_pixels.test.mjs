// A film look applied by the engine built to WebAssembly, in the page, gives
// the pixels `quirefold look apply` gives natively: the same table, light and
// grain (seeded by the same photo name), within one level where the native
// build's fused multiply-adds round differently.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import zlib from "node:zlib";
import { root, sharedApp } from "./harness.mjs";

const app = sharedApp();
const W = 96, H = 64;

// The picture both sides start from, opaque, made by formula.
function pixel(x, y) {
  return [(x * 255) / (W - 1), (y * 255) / (H - 1), ((x + y) * 97) % 256].map((v) => Math.round(v));
}

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An 8-bit RGB PNG without filters.
function png() {
  const rows = [];
  for (let y = 0; y < H; y++) {
    const row = [0];
    for (let x = 0; x < W; x++) row.push(...pixel(x, y));
    rows.push(Buffer.from(row));
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(W, 0);
  ihdr.writeUInt32BE(H, 4);
  ihdr.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", zlib.deflateSync(Buffer.concat(rows))),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

test("a film look gives the same pixels in the page as natively", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-look-"));
  const input = path.join(dir, "grad.png"), output = path.join(dir, "out.png");
  fs.writeFileSync(input, png());
  const bin = process.env.QUIREFOLD_BIN ?? path.join(root, "build/native/host/quirefold");
  execFileSync(bin, ["look", "apply", "--look", "cinestill", input, output]);
  const native = fs.readFileSync(output).toString("base64");

  const page = await app.newPage();
  const result = await page.evaluate(
    async ({ W, H, native, pixelSource }) => {
      const pixel = new Function("W", "H", `return ${pixelSource}`)(W, H);
      const { default: load } = await import("./engine/quirefold-engine.mjs");
      const engine = new (await load()).Engine();
      const preset = JSON.parse(engine.view("looks", "{}")).presets.find((p) => p.id === "cinestill");
      const px = new Uint8Array(W * H * 4);
      for (let y = 0; y < H; y++)
        for (let x = 0; x < W; x++) px.set([...pixel(x, y), 255], (y * W + x) * 4);
      const fx = { st: [{ id: "cinestill", n: preset.n, a: 1, p: preset.p }] };
      const ours = engine.lookPixels(JSON.stringify({ fx, w: W, h: H, photo: "grad.png" }), px);
      const bytes = Uint8Array.from(atob(native), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }), {
        colorSpaceConversion: "none",
        premultiplyAlpha: "none",
      });
      const canvas = new OffscreenCanvas(W, H);
      const ctx = canvas.getContext("2d");
      ctx.drawImage(bitmap, 0, 0);
      const theirs = ctx.getImageData(0, 0, W, H).data;
      let worst = 0, differing = 0, changed = 0;
      for (let i = 0; i < ours.length; i++) {
        if (i % 4 === 3) continue;
        const d = Math.abs(ours[i] - theirs[i]);
        worst = Math.max(worst, d);
        if (d) differing++;
        if (ours[i] !== px[i]) changed++;
      }
      return { worst, differing, changed, total: (ours.length / 4) * 3 };
    },
    { W, H, native, pixelSource: pixel.toString().replace(/^function pixel/, "function") },
  );
  assert.ok(result.changed > result.total / 2, "the look changes the picture");
  assert.ok(result.worst <= 1, `at most one level apart, found ${result.worst}`);
  assert.ok(result.differing < result.total / 50, `${result.differing} of ${result.total} channels differ`);
  fs.rmSync(dir, { recursive: true, force: true });
});
