// The first-time guide: one small flag pointing at the next thing to do,
// with a dashed ring round it. It blocks nothing and dims nothing; a step
// ends by itself once the screen shows it was done. Where it stands is the
// setting `tour`: absent (never run), {n} (on step n) or {end: 1}.
import { signal } from "@preact/signals";
import { useLayoutEffect, useRef } from "preact/hooks";
import { run } from "../api/actions";
import { settings } from "../api/settings";
import { closeModal } from "../editor/modal";
import { startPageShown, tabsView } from "../editor/zines";
import { Tx } from "../i18n/tx";
import { listStore } from "../store/listing";
import { after, cancel, nextFrame } from "../platform/clock";
import { movedEnough, placeFlag, ringFor, type Placed, type Rect } from "./flag_place";
import { STEPS, type Step } from "./guide_steps";

const EVERY_MS = 250;
const MIN_SIZE = 4;
// Windows over everything, during which the flag has nothing to say.
const HIDES_THE_GUIDE = ".export-window";

interface Shown {
  step: number;
  target: Rect;
}

const shown = signal<Shown | null>(null);
let timer: number | null = null;
let frameQueued: number | null = null;
let lastClicked: Element | null = null;

function stored(): { n?: number; end?: number } | null {
  const t = settings.value.tour;
  return t && typeof t === "object" ? (t as { n?: number; end?: number }) : null;
}

function store(tour: object): void {
  void run({ a: "settings.set", k: "tour", v: tour });
}

const isGuideElement = (el: Element) => !!el.closest(".tour-flag, .tour-ring");

/** The element if it shows: attached, big enough, partly in the window, and not covered by something else. */
function visible(el: HTMLElement): Rect | null {
  if (!el.isConnected) return null;
  const r = el.getBoundingClientRect();
  if (r.width < MIN_SIZE || r.height < MIN_SIZE) return null;
  if (r.right <= 0 || r.bottom <= 0 || r.left >= innerWidth || r.top >= innerHeight) return null;
  const cx = Math.min(Math.max(r.left + r.width / 2, 0), innerWidth - 1);
  const cy = Math.min(Math.max(r.top + r.height / 2, 0), innerHeight - 1);
  const top = document.elementsFromPoint(cx, cy).find((e) => !isGuideElement(e));
  if (!top) return null;
  const ok = top === el || el.contains(top) || (top.contains(el) && top !== document.body && top !== document.documentElement);
  return ok ? { x: r.left, y: r.top, w: r.width, h: r.height } : null;
}

function findTarget(step: Step): { el: HTMLElement; rect: Rect } | null {
  for (const selector of step.targets)
    for (const el of document.querySelectorAll<HTMLElement>(selector)) {
      const rect = visible(el);
      if (rect) return { el, rect };
    }
  return null;
}

function stepDone(step: Step): boolean {
  if (step.click) return lastClicked !== null && step.targets.some((s) => lastClicked?.closest(s));
  return step.done?.() ?? false;
}

/** Looks at the screen again: skips the steps done, finds the current one's target. */
export function tourTick(): void {
  const tour = stored();
  if (!tour || tour.end || document.querySelector(HIDES_THE_GUIDE)) {
    shown.value = null;
    return;
  }
  let n = Math.max(0, Math.floor(tour.n ?? 0));
  while (n < STEPS.length && stepDone(STEPS[n])) n++;
  lastClicked = null;
  if (n >= STEPS.length) {
    tourEnd();
    return;
  }
  if (n !== tour.n) store({ n });
  const step = STEPS[n];
  const target = document.visibilityState === "visible" && !(step.guide && startPageShown(tabsView())) ? findTarget(step) : null;
  if (!target) {
    shown.value = null;
    return;
  }
  const before = shown.value;
  if (before?.step === n && !movedEnough(rectNumbers(before.target), rectNumbers(target.rect))) return;
  shown.value = { step: n, target: target.rect };
}

const rectNumbers = (r: Rect) => [r.x, r.y, r.w, r.h];

function loop(): void {
  cancel(timer);
  tourTick();
  timer = stored()?.end ? null : after(EVERY_MS, loop);
}

function soon(): void {
  if (frameQueued !== null) return;
  frameQueued = nextFrame(() => {
    frameQueued = null;
    tourTick();
  });
}

export function tourEnd(): void {
  store({ end: 1 });
  shown.value = null;
  cancel(timer);
  timer = null;
}

function goTo(n: number): void {
  if (n >= STEPS.length) tourEnd();
  else {
    store({ n });
    tourTick();
  }
}

/** "Show the first-time guide again": from the first step, on the start page. */
export function tourAgain(): void {
  closeModal();
  void run({ a: "page.land", start: true });
  store({ n: 0 });
  loop();
}

/** At start-up: a first launch with zines already in the store never shows the guide. */
export async function startTour(): Promise<void> {
  if (stored() === null) {
    let have = 0;
    try {
      have = (await listStore(false)).length;
    } catch {
      // A store that cannot be listed counts as a new user's.
    }
    store(have > 0 ? { end: 1 } : { n: 0 });
  }
  window.addEventListener("resize", soon);
  window.addEventListener("scroll", soon, true);
  // Seen before the target's own handler, which may take the target away.
  window.addEventListener(
    "click",
    (e) => {
      if (!(e.target instanceof Element) || isGuideElement(e.target)) return;
      lastClicked = e.target;
      soon();
    },
    true,
  );
  if (!stored()?.end) loop();
}

function Flag(props: { step: number; target: Rect }) {
  const step = STEPS[props.step];
  const box = useRef<HTMLDivElement>(null);
  const placed = useRef<Placed | null>(null);
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const p = placeFlag(props.target, el.offsetWidth, el.offsetHeight, step.sides, innerWidth, innerHeight);
    placed.current = p;
    el.style.left = `${p.x}px`;
    el.style.top = `${p.y}px`;
    el.dataset.side = p.side;
    el.style.setProperty("--pointer", `${p.pointer}px`);
  });
  const ring = ringFor(props.target);
  return (
    <>
      <div
        class="tour-ring"
        style={{ left: `${ring.x}px`, top: `${ring.y}px`, width: `${ring.w}px`, height: `${ring.h}px`, borderRadius: `${ring.radius}px` }}
      />
      <div class="tour-flag" ref={box} role="note" data-step={step.id}>
        <span class="tour-pointer" />
        <button type="button" class="tour-close" title={Tx("Hide this tip")} aria-label={Tx("Hide this tip")} onClick={() => goTo(props.step + 1)}>
          ×
        </button>
        <strong>{Tx(step.heading)}</strong>
        <p>{Tx(step.body)}</p>
        <footer>
          <button type="button" class="tour-skip" onClick={tourEnd}>
            {Tx("Skip tour")}
          </button>
          <span class="tour-dots" aria-hidden="true">
            {STEPS.map((s, i) => (
              <span key={s.id} class={i === props.step ? "on" : ""} />
            ))}
          </span>
          {step.guide && (
            <button type="button" class="primary tour-next" onClick={() => goTo(props.step + 1)}>
              {Tx("Next")}
            </button>
          )}
        </footer>
      </div>
    </>
  );
}

export function FirstTimeGuide() {
  const s = shown.value;
  return s ? <Flag step={s.step} target={s.target} /> : null;
}
