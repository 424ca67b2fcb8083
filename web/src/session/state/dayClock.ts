// The shop's day as one value for the whole session: read again at the shop's
// midnight and whenever the page comes back into view (a phone asleep through
// midnight, a tab left in the background, whose timers the browser delays),
// so every screen moves on to the new day together.
import { addDays, dayStart, localDay } from '../records/clock';

/** Milliseconds from now to the shop's next midnight, a second late to be clear of the boundary. */
export function msToNextMidnight(now: Date): number {
  return dayStart(addDays(localDay(now), 1)) - now.getTime() + 1000;
}

export interface DayClockDeps {
  now: () => Date;
  /** Told when the day changed. */
  onChange: (day: string) => void;
  setTimer?: (run: () => void, ms: number) => unknown;
  clearTimer?: (timer: unknown) => void;
  /** Where "visibilitychange" and "pageshow" reach (the window); none in tests without a page. */
  events?: Pick<EventTarget, 'addEventListener' | 'removeEventListener'> | null;
}

// Timers longer than this are cut by browsers (a 32-bit count of milliseconds).
const LONGEST_TIMER = 2 ** 31 - 1;

/** A timer that never keeps a process without a page (tests under Node) alive by itself. */
function laterTimer(run: () => void, ms: number): unknown {
  const timer = setTimeout(run, ms) as unknown as { unref?: () => void };
  timer.unref?.();
  return timer;
}

export class DayClock {
  private day: string;
  private timer: unknown;
  private running = false;
  private readonly check = () => this.refresh();

  constructor(private readonly deps: DayClockDeps) {
    this.day = localDay(deps.now());
  }

  get today(): string {
    return this.day;
  }

  start(): void {
    if (this.running) return;
    this.running = true;
    this.deps.events?.addEventListener('visibilitychange', this.check);
    this.deps.events?.addEventListener('pageshow', this.check);
    this.arm();
  }

  stop(): void {
    this.running = false;
    this.deps.events?.removeEventListener('visibilitychange', this.check);
    this.deps.events?.removeEventListener('pageshow', this.check);
    this.clear();
  }

  /** Reads the day again; tells when it changed. */
  refresh(): void {
    const day = localDay(this.deps.now());
    if (this.running) this.arm();
    if (day === this.day) return;
    this.day = day;
    this.deps.onChange(day);
  }

  private clear(): void {
    if (this.timer !== undefined) (this.deps.clearTimer ?? ((t) => clearTimeout(t as number)))(this.timer);
    this.timer = undefined;
  }

  private arm(): void {
    this.clear();
    const ms = Math.min(msToNextMidnight(this.deps.now()), LONGEST_TIMER);
    this.timer = (this.deps.setTimer ?? laterTimer)(() => this.refresh(), ms);
  }
}
