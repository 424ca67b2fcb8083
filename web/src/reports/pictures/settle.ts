// When a picture is drawn again. Each change waits a quarter of a second for
// the next, so a burst of changes makes one drawing; but a shop whose figures
// never stop changing still gets its picture within a second of the first change.

export interface Timers {
  now: () => number;
  set: (run: () => void, ms: number) => unknown;
  clear: (timer: unknown) => void;
}

const realTimers: Timers = {
  now: () => Date.now(),
  set: (run, ms) => setTimeout(run, ms),
  clear: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
};

export const SETTLE_MS = 250;
export const LONGEST_WAIT_MS = 1000;

export class Settle {
  private first: number | null = null;
  private timer: unknown = null;

  constructor(
    private readonly run: () => void,
    private readonly timers: Timers = realTimers,
  ) {}

  /** Something changed: run a quarter of a second after the last change, and never later than a second after the first. */
  changed(): void {
    const t = this.timers.now();
    this.first ??= t;
    if (this.timer !== null) this.timers.clear(this.timer);
    const due = Math.min(t + SETTLE_MS, this.first + LONGEST_WAIT_MS);
    this.timer = this.timers.set(this.fire, Math.max(0, due - t));
  }

  /** Runs now, dropping what was pending. */
  runNow(): void {
    this.cancel();
    this.fire();
  }

  cancel(): void {
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timer = null;
    this.first = null;
  }

  get pending(): boolean {
    return this.timer !== null;
  }

  private readonly fire = (): void => {
    this.timer = null;
    this.first = null;
    this.run();
  };
}
