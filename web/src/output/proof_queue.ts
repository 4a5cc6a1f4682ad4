// Only the proofs in view are drawn, one per display frame, so that a zine
// of many sheets opens at once and scrolling stays smooth: a proof that
// scrolls into view is queued, one that leaves gives its raster back, and
// nothing is drawn while the window is hidden. The busy sign says
// "Preparing preview…" while proofs wait.
import { busy, type BusyJob } from "../editor/busy";
import { Tx } from "../i18n/tx";
import * as clock from "../platform/clock";

interface Watched {
  draw: () => void;
  visible: boolean;
}

export class ProofQueue {
  private watched = new Map<HTMLCanvasElement, Watched>();
  private queue: HTMLCanvasElement[] = [];
  private observer: IntersectionObserver | null = null;
  private frame: number | null = null;
  private job: BusyJob | null = null;
  private paused = false;
  private readonly onVisibility = () => this.pump();

  /** Watches a proof's canvas; `draw` paints it. Answers the function that stops watching it. */
  watch(canvas: HTMLCanvasElement, draw: () => void): () => void {
    if (!this.observer) {
      this.observer = new IntersectionObserver((entries) => this.seen(entries));
      document.addEventListener("visibilitychange", this.onVisibility);
    }
    const before = this.watched.get(canvas);
    this.watched.set(canvas, { draw, visible: before?.visible ?? false });
    this.observer.observe(canvas);
    // A proof in view drawn before is drawn again with what changed.
    if (before?.visible) this.enqueue(canvas);
    return () => {
      this.observer?.unobserve(canvas);
      this.watched.delete(canvas);
      this.drop(canvas);
      this.release(canvas);
      this.pump();
    };
  }

  /** Holds the drawing while an action runs. */
  pause(): void {
    this.paused = true;
    this.settle();
  }

  resume(): void {
    this.paused = false;
    this.pump();
  }

  /** Stops everything and gives every raster back. */
  stop(): void {
    this.observer?.disconnect();
    this.observer = null;
    document.removeEventListener("visibilitychange", this.onVisibility);
    for (const c of this.watched.keys()) this.release(c);
    this.watched.clear();
    this.queue = [];
    this.settle();
  }

  private seen(entries: IntersectionObserverEntry[]): void {
    for (const e of entries) {
      const canvas = e.target as HTMLCanvasElement;
      const w = this.watched.get(canvas);
      if (!w) continue;
      w.visible = e.isIntersecting;
      if (w.visible) {
        this.enqueue(canvas);
      } else {
        this.drop(canvas);
        this.release(canvas);
      }
    }
    this.pump();
  }

  private enqueue(canvas: HTMLCanvasElement): void {
    if (!this.queue.includes(canvas)) this.queue.push(canvas);
    this.pump();
  }

  private drop(canvas: HTMLCanvasElement): void {
    this.queue = this.queue.filter((c) => c !== canvas);
  }

  private release(canvas: HTMLCanvasElement): void {
    canvas.width = canvas.height = 0;
  }

  private pump(): void {
    if (this.paused || document.hidden || this.queue.length === 0) {
      this.settle();
      return;
    }
    this.job ??= busy(Tx("Preparing preview…"), true);
    if (this.frame !== null) return;
    this.frame = clock.nextFrame(() => {
      this.frame = null;
      if (this.paused || document.hidden) return;
      const canvas = this.queue.shift();
      const w = canvas && this.watched.get(canvas);
      w?.draw();
      this.pump();
    });
  }

  private settle(): void {
    if (this.queue.length > 0 && !this.paused && !document.hidden) return;
    this.job?.end();
    this.job = null;
    clock.cancel(this.frame);
    this.frame = null;
  }
}
