// The busy sign: a small pill at the foot of the window with the newest
// unfinished job's words. Quick work never flashes it: it waits 250 ms
// after the first job starts, unless a job asks for it at once.
import { signal } from "@preact/signals";
import * as clock from "../platform/clock";

export interface BusyJob {
  say(message: string): void;
  end(): void;
}

interface Running {
  id: number;
  message: string;
}

const jobs = signal<Running[]>([]);
const showing = signal(false);
let timer: number | null = null;
let nextId = 1;

const SHOW_AFTER_MS = 250;

function settle(): void {
  if (jobs.value.length === 0) {
    clock.cancel(timer);
    timer = null;
    showing.value = false;
  }
}

/** Starts a job; the sign shows 250 ms later, or at once with `now` or when it already shows. */
export function busy(message: string, now = false): BusyJob {
  const id = nextId++;
  jobs.value = [...jobs.value, { id, message }];
  if (now || showing.value) {
    clock.cancel(timer);
    timer = null;
    showing.value = true;
  } else if (timer === null) {
    timer = clock.after(SHOW_AFTER_MS, () => {
      timer = null;
      if (jobs.value.length > 0) showing.value = true;
    });
  }
  let done = false;
  return {
    say(text: string) {
      if (done) return;
      jobs.value = jobs.value.map((j) => (j.id === id ? { id, message: text } : j));
    },
    end() {
      if (done) return;
      done = true;
      jobs.value = jobs.value.filter((j) => j.id !== id);
      settle();
    },
  };
}

/** Whether the sign shows: some loading work is under way that others should not compete with. */
export function busyShowing(): boolean {
  return showing.value && jobs.value.length > 0;
}

/** Runs `work` as one job of the busy sign. */
export async function busyDo<T>(message: string, work: () => T | Promise<T>): Promise<T> {
  const job = busy(message);
  try {
    return await work();
  } finally {
    job.end();
  }
}

/**
 * Resolves once the sign has been painted, so that blocking work starts only
 * after the user can see it: two display frames, but at most 80 ms, since a
 * hidden window gets no frames at all.
 */
export function waitForBusySign(): Promise<void> {
  return new Promise((resolve) => {
    const limit = window.setTimeout(resolve, 80);
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        window.clearTimeout(limit);
        resolve();
      }),
    );
  });
}

export function BusySign() {
  const list = jobs.value;
  if (!showing.value || list.length === 0) return null;
  return (
    <div class="busy" role="status" aria-live="polite">
      <span class="mini-zine small" aria-hidden="true">
        <span class="leaf" />
        <span class="leaf" />
        <span class="leaf" />
      </span>
      <span class="busy-text">{list[list.length - 1].message}</span>
    </div>
  );
}
