// A store that cannot be written: mounted read-only, or full. The zine stays
// open with its changes, the banner gives the system's reason, the files of
// the last good save stay whole, and saving resumes once it can. The store
// is a small tmpfs of its own where the test may mount one; elsewhere the
// host's write answers are replaced by the system's failures.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { start } from "./harness.mjs";
import { advance, content, run, saved, waitStatus, zidOf, zineWithWork } from "./store_steps.mjs";

const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quirefold-store-"));
let mounted = false;
try {
  execFileSync("mount", ["-t", "tmpfs", "-o", "size=2m", "tmpfs", dir], { stdio: "ignore" });
  mounted = true;
} catch {
  // No mounting here: the failures are injected at the host's answers.
}

let app;
before(async () => {
  app = await start({ store: dir });
});
after(async () => {
  await app?.close();
  if (mounted) execFileSync("umount", [dir]);
  fs.rmSync(dir, { recursive: true, force: true });
});

// Makes the store fail as `how` ("ro" or "full") until the answered function is called.
async function breakStore(page, how) {
  if (!mounted) {
    const text = how === "ro" ? "Read-only file system" : "No space left on device";
    await page.route("**/qz/qz_write", (r) => r.fulfill({ status: 500, body: `${text}: ${dir}` }));
    return () => page.unroute("**/qz/qz_write");
  }
  if (how === "ro") {
    execFileSync("mount", ["-o", "remount,ro", dir]);
    return () => execFileSync("mount", ["-o", "remount,rw", dir]);
  }
  const filler = path.join(dir, ".filler");
  try {
    fs.writeFileSync(filler, Buffer.alloc(4 * 1024 * 1024));
  } catch {
    // Written as far as the store allows: it is full now.
  }
  return () => fs.rmSync(filler, { force: true });
}

const files = (zid) => ["zine.json", "card.json"].map((f) => fs.readFileSync(path.join(dir, zid, f)));

for (const [how, reason] of [
  ["ro", /Read-only file system/],
  ["full", /No space left on device/],
]) {
  test(`a ${how === "ro" ? "read-only" : "full"} store: the banner says why, nothing is lost, saving resumes`, async () => {
    const page = await zineWithWork(app, `Kept ${how}`);
    await advance(page, 4000);
    await saved(page);
    const zid = await zidOf(page);
    const good = files(zid);

    const mend = await breakStore(page, how);
    await run(page, { a: "zine.rename", name: `Kept ${how} later` });
    await advance(page, 4000);
    await waitStatus(page, "bad");
    const banner = await page.textContent(".banner");
    assert.match(banner, /^Could not save: /);
    assert.match(banner, reason);
    assert.match(await page.getAttribute(".save-status", "title"), reason);
    assert.deepEqual(files(zid), good, "the last good save stays whole");
    assert.equal((await content(page)).name, `Kept ${how} later`, "the zine keeps its changes");

    // A failed save is tried again after 30 s of stillness.
    await mend();
    await advance(page, 31000);
    await saved(page);
    await waitStatus(page, "ok");
    assert.equal(await page.$(".banner"), null);
    assert.equal(JSON.parse(fs.readFileSync(path.join(dir, zid, "zine.json"), "utf8")).name, `Kept ${how} later`);
  });
}
