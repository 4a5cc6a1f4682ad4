// Start-up in `serve` mode, as a user sees it: from starting the program to
// the start page shown in a browser. Prints the median of RUNS runs.
// Usage: node bench/startup_serve.mjs [path/to/quirefold] [runs]
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const bin = process.argv[2] ?? "build/native/host/quirefold";
const runs = Number(process.argv[3] ?? 7);
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const total = [];
const page = [];
for (let i = 0; i < runs; i++) {
  const store = mkdtempSync(join(tmpdir(), "qf-bench-"));
  const t0 = performance.now();
  const server = spawn(bin, ["serve", "--port", "0", "--store", store, "--quiet"]);
  const url = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = /http:\S+/.exec(String(d));
      if (m) resolve(m[0]);
    });
    server.on("exit", (code) => reject(new Error(`quirefold serve exited with ${code}`)));
  });
  const context = await browser.newContext();
  const tab = await context.newPage();
  await tab.goto(url);
  const drawnMs = await tab.waitForFunction(() => window.__QZ_SHOWN_MS__).then((h) => h.jsonValue());
  total.push(performance.now() - t0);
  page.push(drawnMs);
  await context.close();
  server.kill("SIGTERM");
  rmSync(store, { recursive: true, force: true });
}
await browser.close();
console.log(`serve: program start to start page shown, median of ${runs}: ${median(total).toFixed(0)} ms`);
console.log(`serve: page navigation to start page shown, median of ${runs}: ${median(page).toFixed(0)} ms`);
