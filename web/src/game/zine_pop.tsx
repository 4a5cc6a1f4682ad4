// Zine Pop: the round of popping zines that float up the start page, its
// introduction and its end. The rules are pop_round's; this draws them on
// the page's clock, takes the presses, and keeps the best score on the
// device under `qzPop`.
import { signal } from "@preact/signals";
import { useEffect, useRef, useState } from "preact/hooks";
import { Tx } from "../i18n/tx";
import { random } from "../platform/chance";
import { after, cancel, nextFrame, now } from "../platform/clock";
import { burst } from "./confetti";
import { FLOATER_WIDTH, pose, ROUND_MS, startRound, stepRound, hitFloater, timeLeft } from "./pop_round";
import type { Round } from "./pop_round";
import { playBest, playPop, setSoundOn, soundOn } from "./pop_sound";

const BEST_KEY = "qzPop";
const POPPED_MS = 380;
const OVER_CARD_MS = 600;
const FADE_MS = 250;

type Stage = "intro" | "round" | "over" | "leaving";

/** Whether the game covers the start page (the six floating zines wait meanwhile). */
export const gameShown = signal(false);

export function readBest(): number {
  try {
    const v = Number(localStorage.getItem(BEST_KEY));
    return Number.isFinite(v) && v > 0 ? Math.floor(v) : 0;
  } catch {
    return 0;
  }
}

function keepBest(score: number): void {
  try {
    localStorage.setItem(BEST_KEY, String(score));
  } catch {
    // A refused store only loses this best score.
  }
}

export function openGame(): void {
  gameShown.value = true;
}

interface Result {
  score: number;
  before: number;
}

function SoundButton() {
  const [on, setOn] = useState(soundOn());
  return (
    <button
      type="button"
      class="pop-sound"
      aria-pressed={on}
      title={Tx("Sound")}
      onClick={() => {
        setSoundOn(!on);
        setOn(!on);
      }}
    >
      <svg viewBox="0 0 20 20" width="16" height="16" aria-hidden="true">
        <path d="M3 8h3l4-4v12l-4-4H3z" fill="currentColor" />
        {on ? (
          <path d="M13 7a4 4 0 0 1 0 6M15.5 4.5a7.5 7.5 0 0 1 0 11" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round" />
        ) : (
          <path d="M13 7l5 6M18 7l-5 6" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round" />
        )}
      </svg>
    </button>
  );
}

function Intro(props: { best: number; play: () => void; quit: () => void }) {
  const play = useRef<HTMLButtonElement>(null);
  useEffect(() => play.current?.focus(), []);
  return (
    <div class="pop-card" role="dialog" aria-label={Tx("Zine Pop")}>
      <h2>{Tx("Zine Pop")}</h2>
      <p>{Tx("Pop as many zines as you can in 30 seconds. Quick pops build a combo.")}</p>
      <ul class="pop-legend">
        <li>
          <span class="pop-sign gold">★</span> {Tx("Gold: 5 points and 2 more seconds")}
        </li>
        <li>
          <span class="pop-sign jam">✕</span> {Tx("Paper jam: lose 3 points")}
        </li>
      </ul>
      {props.best > 0 && <p class="pop-best">{Tx("Best: {0}", props.best)}</p>}
      <div class="pop-buttons">
        <SoundButton />
        <button type="button" onClick={props.quit}>
          {Tx("‹ Back")}
        </button>
        <button type="button" class="primary" ref={play} onClick={props.play}>
          {Tx("Play")}
        </button>
      </div>
    </div>
  );
}

function Over(props: { result: Result; play: () => void; quit: () => void }) {
  const { score, before } = props.result;
  const again = useRef<HTMLButtonElement>(null);
  useEffect(() => again.current?.focus(), []);
  return (
    <div class="pop-card" role="dialog" aria-label={Tx("Time!")}>
      <h2>{Tx("Time!")}</h2>
      <p class="pop-final">{score}</p>
      {score > before && before > 0 && <p class="pop-best new">{Tx("New best!")}</p>}
      {score <= before && before > 0 && <p class="pop-best">{Tx("Best: {0}", before)}</p>}
      <div class="pop-buttons">
        <button type="button" onClick={props.quit}>
          {Tx("‹ Back")}
        </button>
        <button type="button" class="primary" ref={again} onClick={props.play}>
          {Tx("Play again")}
        </button>
      </div>
    </div>
  );
}

export function ZinePop() {
  const [stage, setStage] = useState<Stage>("intro");
  const [result, setResult] = useState<Result>({ score: 0, before: 0 });
  const area = useRef<HTMLDivElement>(null);
  const layer = useRef<HTMLDivElement>(null);
  const bar = useRef<HTMLDivElement>(null);
  const score = useRef<HTMLSpanElement>(null);
  const combo = useRef<HTMLSpanElement>(null);
  const round = useRef<Round | null>(null);
  const shown = useRef(new Map<number, HTMLElement>());
  const frame = useRef<number | null>(null);
  const timers = useRef<number[]>([]);

  const later = (ms: number, fn: () => void) => timers.current.push(after(ms, fn));

  const clearRound = () => {
    cancel(frame.current);
    frame.current = null;
    round.current = null;
    for (const el of shown.current.values()) el.remove();
    shown.current.clear();
  };

  const stopAll = () => {
    clearRound();
    for (const t of timers.current) cancel(t);
    timers.current = [];
  };

  const quit = () => {
    stopAll();
    setStage("leaving");
    later(FADE_MS, () => (gameShown.value = false));
  };

  const draw = (r: Round) => {
    const box = layer.current;
    if (!box) return;
    const live = new Set<number>();
    for (const f of r.floaters) {
      live.add(f.id);
      let el = shown.current.get(f.id);
      if (!el) {
        el = document.createElement("span");
        el.className = `pop-floater ${f.kind}`;
        el.dataset.kind = f.kind;
        el.textContent = f.symbol;
        el.style.background = f.kind === "zine" ? f.colour : "";
        el.style.width = `${FLOATER_WIDTH}px`;
        const id = f.id;
        el.addEventListener("pointerdown", (e) => {
          e.preventDefault();
          press(id);
        });
        box.append(el);
        shown.current.set(f.id, el);
      }
      const p = pose(f);
      el.style.transform = `translate(${p.x}px, ${p.y}px) rotate(${p.turn}deg)`;
    }
    for (const [id, el] of shown.current)
      if (!live.has(id) && !el.classList.contains("popped")) {
        el.remove();
        shown.current.delete(id);
      }
    const left = Math.max(0, timeLeft(r, now()));
    if (bar.current) bar.current.style.width = `${Math.min(1, left / ROUND_MS) * 100}%`;
    if (score.current) score.current.textContent = String(r.score);
    if (combo.current) combo.current.textContent = r.multiplier > 1 ? Tx("combo ×{0}", r.multiplier) : "";
  };

  const press = (id: number) => {
    const r = round.current;
    const f = r?.floaters.find((x) => x.id === id);
    const el = shown.current.get(id);
    if (!r || !f || !el || !layer.current) return;
    const hit = hitFloater(r, f, now());
    if (!hit) return;
    playPop(f.kind, random());
    burst(layer.current, el, f.colour, hit.word, hit.colour);
    el.classList.add("popped");
    later(POPPED_MS, () => {
      el.remove();
      shown.current.delete(id);
    });
    draw(r);
  };

  const end = (r: Round) => {
    const before = readBest();
    clearRound();
    layer.current?.classList.add("fading");
    if (r.score > before) keepBest(r.score);
    later(OVER_CARD_MS, () => {
      setResult({ score: r.score, before });
      setStage("over");
      if (before > 0 && r.score > before) playBest();
    });
  };

  const tick = (last: number) => {
    const r = round.current;
    const box = area.current;
    if (!r || !box) return;
    const t = now();
    const over = stepRound(r, t, (t - last) / 1000, box.clientWidth, box.clientHeight, random);
    draw(r);
    if (over) end(r);
    else frame.current = nextFrame(() => tick(t));
  };

  const play = () => {
    stopAll();
    layer.current?.classList.remove("fading");
    const r = startRound(now());
    round.current = r;
    setStage("round");
    tick(r.start);
  };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      quit();
    };
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("keydown", onKey);
      // Leaving the start page ends the round.
      stopAll();
    };
  }, []);

  return (
    <div class={stage === "leaving" ? "zine-pop leaving" : "zine-pop"} ref={area}>
      <div class="pop-layer" ref={layer} />
      {stage === "round" && (
        <div class="pop-bar">
          <span class="pop-score" ref={score}>
            0
          </span>
          <span class="pop-combo" ref={combo} />
          <span class="pop-time">
            <span class="pop-time-left" ref={bar} />
          </span>
          <SoundButton />
          <button type="button" class="pop-quit" title="Esc" aria-label="Esc" onClick={quit}>
            ✕
          </button>
        </div>
      )}
      {stage === "intro" && <Intro best={readBest()} play={play} quit={quit} />}
      {stage === "over" && <Over result={result} play={play} quit={quit} />}
    </div>
  );
}
