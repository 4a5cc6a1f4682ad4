// The loading screen is static markup in index.html, so it shows before any
// script runs. It goes once the page can be shown whole: fonts ready, the
// modules' start-up jobs settled, two frames painted and the start page's
// pictures decoded; never later than 6 s, whatever is still waiting.
import * as clock from "../platform/clock";
import { startupJobsSettled } from "./startup_jobs";

const MOST_MS = 6000;
const PICTURES_MOST_MS = 1500;
const FADE_MS = 400;

const wait = (ms: number) => new Promise<void>((r) => clock.after(ms, r));

const twoFrames = () =>
  new Promise<void>((r) => requestAnimationFrame(() => requestAnimationFrame(() => r())));

function picturesDecoded(root: ParentNode): Promise<unknown> {
  const pictures = Array.from(root.querySelectorAll<HTMLImageElement>("img"));
  const all = Promise.all(pictures.map((img) => img.decode().catch(() => undefined)));
  return Promise.race([all, wait(PICTURES_MOST_MS)]);
}

/** Removes the loading screen when the page is ready; `startPage` holds the pictures to wait for. */
export async function dismissLoading(startPage: () => ParentNode): Promise<void> {
  const screen = document.getElementById("loading");
  if (!screen) return;
  const ready = (async () => {
    await Promise.all([document.fonts.ready, startupJobsSettled()]);
    await twoFrames();
    await picturesDecoded(startPage());
  })();
  await Promise.race([ready.catch((e: unknown) => console.warn("loading screen:", e)), wait(MOST_MS)]);
  screen.classList.add("gone");
  window.__QZ_SHOWN_MS__ = clock.now();
  await wait(FADE_MS);
  screen.remove();
}
