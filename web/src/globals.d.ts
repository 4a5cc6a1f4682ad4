// What the host puts on the page before it loads, and the marks the page
// leaves for its tests and benchmarks.
interface Window {
  __QZ_TRANSPORT__?: string;
  __QZ_TOKEN__?: string;
  __QZ_TESTING__?: boolean;
  /** When the chooser's first fold diagram was drawn (ms since navigation). */
  __QZ_CHOOSER_MS__?: number;
  /** When the loading screen began to fade (ms since navigation). */
  __QZ_SHOWN_MS__?: number;
  /** Testing builds only: the shared signs, for the end-to-end tests. */
  __QZ_SIGNS__?: Record<string, unknown>;
  /** Testing builds only: the menu table's ids and a way to choose one. */
  __QZ_MENU__?: { ids: () => string[]; pick: (id: string) => void };
  /** Testing builds only: set before the page loads, its clock starts held. */
  __QZ_HOLD_CLOCK__?: boolean;
  /** Testing builds only: the page's clock, which a test may hold and move on. */
  __QZ_CLOCK__?: {
    hold(): void;
    advance(ms: number): Promise<void>;
    now(): number;
    after(ms: number, fn: () => void): number;
  };
  /** Testing builds only: seeds the random numbers of play. */
  __QZ_RANDOM__?: { seed(n: number): void };
}
