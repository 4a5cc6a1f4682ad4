// The loopback server serves commands only to the page it launched.
import assert from "node:assert/strict";
import { test } from "node:test";
import { sharedApp, start, waitFor } from "./harness.mjs";

const app = sharedApp();

test("a browser without the launch's cookie is refused", async () => {
  const stranger = await app.browser.newContext();
  try {
    const r = await stranger.request.post(`${app.origin}/qz/qz_pending`, { data: {} });
    assert.equal(r.status(), 403);
  } finally {
    await stranger.close();
  }
});

test("the page itself reaches the host", async () => {
  const page = await app.newPage();
  const answer = await page.evaluate(async () => {
    const r = await fetch("/qz/qz_pending", {
      method: "POST",
      headers: { "content-type": "application/json", "x-qz-token": window.__QZ_TOKEN__ ?? "" },
      body: "{}",
    });
    return { status: r.status, body: await r.json() };
  });
  assert.deepEqual(answer, { status: 200, body: [] });
  const ms = await page.evaluate(() => window.__QZ_SHOWN_MS__);
  console.log(`navigation start to the start page shown: ${ms.toFixed(0)} ms`);
});

for (const [what, event] of [
  ["closing the window", { name: "qz-close", detail: null }],
  ["a quit request from the system", { name: "qz-menu", detail: "quit" }],
]) {
  test(`${what} quits the program`, async () => {
    const own = await start();
    try {
      const page = await own.newPage();
      await page.evaluate(({ name, detail }) => window.dispatchEvent(new CustomEvent(name, { detail })), event);
      const code = await Promise.race([own.exited, new Promise((r) => setTimeout(() => r("still running"), 5000))]);
      assert.equal(code, 0);
    } finally {
      await own.close();
    }
  });
}

// Each waiting path goes to Open file…'s way in, which first looks the file up.
function lookedUp(page) {
  const paths = [];
  page.on("request", (r) => {
    if (r.url().endsWith("/qz/qz_stat")) paths.push(JSON.parse(r.postData() ?? "{}").path);
  });
  return paths;
}

test("waiting paths are pulled after load and on every qz-open", async () => {
  const queue = [["/home/ada/Zines/Beach trip.zine"], [], ["/tmp/Second.zine"]];
  let pulls = 0;
  let paths = [];
  const page = await app.newPage((p) => {
    paths = lookedUp(p);
    return p.route("**/qz/qz_pending", (route) => {
      pulls++;
      return route.fulfill({ json: queue.shift() ?? [] });
    });
  });
  const gone = '.zqb:has-text("That file has been moved, renamed or deleted")';
  await page.waitForSelector(gone);
  await page.evaluate(() => window.dispatchEvent(new CustomEvent("qz-open")));
  await page.evaluate(() => window.dispatchEvent(new CustomEvent("qz-open")));
  await waitFor(() => paths.length, (n) => n === 2);
  assert.deepEqual(paths, ["/home/ada/Zines/Beach trip.zine", "/tmp/Second.zine"]);
  assert.equal(pulls, 3);
});

test("in a browser the host's events arrive over the event stream", async () => {
  let pulls = 0;
  let paths = [];
  const page = await app.newPage(async (p) => {
    paths = lookedUp(p);
    await p.route("**/qz/qz_pending", (route) => {
      pulls++;
      return route.fulfill({ json: pulls === 2 ? ["/srv/From the stream.zine"] : [] });
    });
    await p.route("**/qz/events", (route) =>
      route.fulfill({
        status: 200,
        headers: { "content-type": "text/event-stream" },
        body: "retry: 600000\n\nevent: qz-open\ndata: {}\n\n",
      }),
    );
  });
  assert.deepEqual(await waitFor(() => paths, (p) => p.length === 1), ["/srv/From the stream.zine"]);
  await page.waitForSelector('.zqb:has-text("That file has been moved, renamed or deleted")');
});
