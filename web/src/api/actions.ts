// The page's one way to send the engine an action, and the raw call beside it.
//
//   run({ a: "frame.split", dir: "x" })
//
// The menus, the keys, the side panel and the windows all go through `run`.
// `dispatch` is for the paths that must not redraw everything on every
// call: the sheet's pointer path (its checkpoints) and the photos' sizes
// told while painting, each raising `revision` itself when its answer says
// something changed; and for the start's two loads (the translations, the
// settings), which come before there is anything to redraw.
import { dispatch, type Action } from "./engine";
import { revision } from "./revision";
import { absorb } from "./settings";

export { dispatch, type Action };

/** A question the engine wants answered before it goes on. */
export interface Question {
  title: string;
  message?: string;
  button: string;
}

/** The optional parts of an answer that the page acts on. */
export interface Answer {
  toast?: string;
  ask?: Question;
  rename?: "zine" | "sheet";
  chooser?: boolean;
}

/** How the page shows what an answer asks for; the editor supplies it when it starts. */
export interface Follower {
  toast(text: string): void;
  ask(q: Question): Promise<boolean>;
  rename(what: "zine" | "sheet"): void;
  chooser(): void;
}

let follower: Follower | null = null;

export function followAnswers(f: Follower): void {
  follower = f;
}

function following(): Follower {
  if (!follower) throw new Error("An action ran before the page could follow its answer.");
  return follower;
}

const BASE36 = "0123456789abcdefghijklmnopqrstuvwxyz";

// The engine has no clock and no dice: every action carries both, so that
// ids and random colours come out the same when a test replays it.
function randomText(): string {
  const bytes = new Uint8Array(24);
  crypto.getRandomValues(bytes);
  let out = "";
  for (const b of bytes) out += BASE36[b % 36];
  return out;
}

/**
 * Runs one engine action and follows its answer. The engine does its work
 * before `run` returns its promise, so a caller may read the engine's views
 * straight after the call. The action goes with the time and a random text;
 * settings in the answer are kept; `revision` is raised, refused or not.
 *
 * A refusal answers null after `refused` has had the engine's reason (by
 * default it shows as a message; a caller that must stop a longer job may
 * throw from it). A question with a destructive button is put to the user
 * and, on confirmation, the same action goes again with `confirmed`. A
 * message, a name to edit in place and the chooser are shown as asked.
 */
export async function run<T extends object = Record<string, unknown>>(
  action: Action,
  refused: (reason: string) => unknown = (reason) => following().toast(reason),
): Promise<(T & Answer) | null> {
  let answer: T & Answer;
  try {
    answer = dispatch<T & Answer>({ now: Date.now(), rnd: randomText(), ...action });
    absorb(answer);
  } catch (e) {
    revision.value++;
    await refused(e instanceof Error ? e.message : String(e));
    return null;
  }
  revision.value++;
  const f = following();
  if (answer.ask) {
    if (!(await f.ask(answer.ask))) return null;
    return run<T>({ ...action, confirmed: true }, refused);
  }
  if (answer.toast) f.toast(answer.toast);
  if (answer.chooser) f.chooser();
  if (answer.rename) f.rename(answer.rename);
  return answer;
}
