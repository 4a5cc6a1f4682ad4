// The game's sounds, made on the spot with Web Audio: a falling tone with a
// click of noise for each pop. Silent when audio is unavailable or the
// player turned the sound off (kept on the device under `qzPopMute`).
import type { Kind } from "./pop_round";

const MUTE_KEY = "qzPopMute";
let context: AudioContext | null = null;

export function soundOn(): boolean {
  try {
    return localStorage.getItem(MUTE_KEY) !== "1";
  } catch {
    return true;
  }
}

export function setSoundOn(on: boolean): void {
  try {
    if (on) localStorage.removeItem(MUTE_KEY);
    else localStorage.setItem(MUTE_KEY, "1");
  } catch {
    // A refused store only forgets the choice at the next start.
  }
}

function audio(): AudioContext | null {
  if (!soundOn()) return null;
  try {
    context ??= new AudioContext();
    if (context.state === "suspended") void context.resume();
    return context;
  } catch {
    return null;
  }
}

function tone(ac: AudioContext, type: OscillatorType, from: number, to: number, peak: number, at: number, fall: number, gone: number) {
  const osc = ac.createOscillator();
  const gain = ac.createGain();
  osc.type = type;
  osc.frequency.setValueAtTime(from, at);
  osc.frequency.exponentialRampToValueAtTime(to, at + fall);
  gain.gain.setValueAtTime(0, at);
  gain.gain.linearRampToValueAtTime(peak, at + 0.005);
  gain.gain.linearRampToValueAtTime(0, at + gone);
  osc.connect(gain).connect(ac.destination);
  osc.start(at);
  osc.stop(at + gone + 0.02);
}

function click(ac: AudioContext, at: number) {
  const length = Math.floor(ac.sampleRate * 0.03);
  const buffer = ac.createBuffer(1, length, ac.sampleRate);
  const data = buffer.getChannelData(0);
  for (let i = 0; i < length; i++) data[i] = (Math.random() * 2 - 1) * ((length - i) / length) ** 3;
  const source = ac.createBufferSource();
  const gain = ac.createGain();
  gain.gain.value = 0.25;
  source.buffer = buffer;
  source.connect(gain).connect(ac.destination);
  source.start(at);
}

/** The pop of a floater of `kind`; `pitch` (0 to 1) picks the start of a plain pop's tone. */
export function playPop(kind: Kind, pitch: number): void {
  const ac = audio();
  if (!ac) return;
  const at = ac.currentTime;
  if (kind === "jam") tone(ac, "square", 160, 80, 0.12, at, 0.12, 0.16);
  else if (kind === "gold") {
    tone(ac, "sine", 1300, 325, 0.22, at, 0.12, 0.16);
    high(ac, at + 0.07);
  } else {
    const from = 520 + pitch * 260;
    tone(ac, "sine", from, from / 4, 0.22, at, 0.12, 0.16);
  }
  click(ac, at);
}

function high(ac: AudioContext, at: number) {
  tone(ac, "sine", 1760, 1760, 0.12, at, 0.25, 0.23);
}

/** The bright note of a new best score. */
export function playBest(): void {
  const ac = audio();
  if (ac) high(ac, ac.currentTime);
}
