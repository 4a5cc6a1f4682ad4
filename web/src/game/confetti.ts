// The burst of a pop: twelve paper pieces flying out of the popped element
// and a word floating up, laid on `layer`, gone by themselves.
import { random } from "../platform/chance";
import { after } from "../platform/clock";

const PIECES = 12;
const PIECES_MS = 600;
const WORD_MS = 700;

// The pieces come in the popped zine's colour (red where it is white), with ink, yellow and teal.
function piecesOf(colour: string): string[] {
  return [colour.toLowerCase() === "#fff" ? "#E5472F" : colour, "#1E1A16", "#F2B632", "#2F9E8F"];
}

export function burst(layer: HTMLElement, popped: Element, colour: string, word: string, wordColour: string) {
  const at = popped.getBoundingClientRect();
  const base = layer.getBoundingClientRect();
  const x = at.left - base.left + at.width / 2;
  const y = at.top - base.top + at.height / 2;
  const colours = piecesOf(colour);
  for (let i = 0; i < PIECES; i++) {
    const angle = (i / PIECES) * 2 * Math.PI + (random() * 2 - 1) * 0.4;
    const reach = 46 + random() * 44;
    const piece = document.createElement("span");
    piece.className = "pop-confetti";
    piece.style.left = `${x}px`;
    piece.style.top = `${y}px`;
    piece.style.background = colours[i % colours.length];
    piece.style.setProperty("--dx", `${Math.cos(angle) * reach}px`);
    piece.style.setProperty("--dy", `${Math.sin(angle) * reach}px`);
    piece.style.setProperty("--turn", `${Math.round(random() * 720 - 360)}deg`);
    layer.append(piece);
    after(PIECES_MS, () => piece.remove());
  }
  const w = document.createElement("span");
  w.className = "pop-word";
  w.textContent = word;
  w.style.left = `${x}px`;
  w.style.top = `${y}px`;
  w.style.color = wordColour;
  layer.append(w);
  after(WORD_MS, () => w.remove());
}
