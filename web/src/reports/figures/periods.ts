// The session's figures of any day or month, and the records of any range of
// days. The days the device holds come from the running per-day totals
// (dayIndex.ts); a period it does not hold comes through the PeriodSource, by
// the same functions.
import { daysInMonth } from '../../session/records/clock';
import { purgePreview, type PurgeArgs, type PurgeCounts } from '../../session/actions/purgeRange';
import { DayIndex, type CopyReader } from './dayIndex';
import { periodFigures } from './periodFigures';
import type { PeriodFigures, PeriodRecords, RecordKind } from './types';

/** Where the records of days come from. */
export interface PeriodSource {
  /** The device holds every record of these days (texts 2025-03-01, inclusive). */
  holds(from: string, to: string): boolean;
  /** The records of these days. */
  records(from: string, to: string): Promise<PeriodRecords>;
  /**
   * The records of these days, kept watched: `changed` is called when one of
   * them changes on the PC. `stop` lets them go.
   */
  open?(from: string, to: string, changed: () => void): { records: Promise<PeriodRecords>; stop: () => void };
}

/** The records the device holds: today the copy holds the whole store. */
export function heldSource(index: DayIndex): PeriodSource {
  return {
    holds: () => true,
    records: (from, to) => Promise.resolve(index.records(from, to)),
  };
}

/** The first and last day of a day or month prefix. */
export function daysOf(prefix: string): { from: string; to: string } {
  if (prefix.length === 7) return { from: `${prefix}-01`, to: `${prefix}-${String(daysInMonth(prefix)).padStart(2, '0')}` };
  return { from: prefix, to: prefix };
}

/** What a screen shows of a period: its figures once known. */
export interface PeriodView {
  figures: PeriodFigures | null;
  loading: boolean;
}

export interface PeriodsOptions {
  /** Where records of days the device does not hold come from; by default the copy. */
  source?: PeriodSource;
  /** Runs `run` after every change of the copy; returns the way to stop. */
  listen?: (run: () => void) => () => void;
  /** A JSON request to the server (the removal preview). */
  request?: (route: string, body: unknown) => Promise<unknown>;
}

const WATCHED = ['sales', 'expenses', 'withdrawals', 'accountMoves', 'purchases'] as const;

/** Ranges of days fetched from the PC and kept, the oldest used let go first. */
const KEPT_RANGES = 8;

/** A range of days the device does not hold, fetched once and kept until one of its records changes. */
interface Fetched {
  from: string;
  to: string;
  records: Promise<PeriodRecords>;
  /** The figures of a day or month, made from the records with what is owed to suppliers then. */
  figures?: { prefix: string; owed: number; promise: Promise<PeriodFigures> };
  /** The index's mark when fetched: a later change of these months in the copy drops the range. */
  mark: number;
  stop: () => void;
}

export class Periods {
  readonly index: DayIndex;
  private readonly source: PeriodSource;
  private readonly request: PeriodsOptions['request'];
  private readonly subscribers = new Set<() => void>();
  private version = 0;
  private telling = false;
  private lastSeen = '';
  private used = false;
  private readonly fetched = new Map<string, Fetched>();

  constructor(
    private readonly copy: CopyReader,
    options: PeriodsOptions = {},
  ) {
    this.index = new DayIndex(copy);
    this.source = options.source ?? heldSource(this.index);
    this.request = options.request;
    options.listen?.(() => this.changed());
  }

  subscribe = (listener: () => void): (() => void) => {
    this.subscribers.add(listener);
    return () => {
      this.subscribers.delete(listener);
    };
  };

  /**
   * Changes whenever a figure may have changed. Subscribers are told in a
   * microtask, once for all the changes of a turn: a change of the copy also
   * changes the session, which publishes in a microtask of its own, and the
   * screens then draw once for both.
   */
  getVersion = (): number => this.version;

  /** The figures of a day ("2025-03-05") or a month ("2025-03") the device holds; undefined when it does not. */
  figures(prefix: string): PeriodFigures | undefined {
    const { from, to } = daysOf(prefix);
    if (!this.source.holds(from, to)) return undefined;
    this.used = true;
    return this.index.figures(prefix);
  }

  /** The figures of any day or month: at once when held, else from the source's records. */
  load(prefix: string): Promise<PeriodFigures> {
    const held = this.figures(prefix);
    if (held) return Promise.resolve(held);
    const { from, to } = daysOf(prefix);
    const range = this.fetch(from, to);
    const owed = this.index.owedSuppliers();
    if (range.figures?.prefix !== prefix || range.figures.owed !== owed) {
      const promise = range.records.then((records) => periodFigures(records, prefix, owed));
      range.figures = { prefix, owed, promise };
    }
    return range.figures.promise;
  }

  /** The records of the days from `from` to `to`, inclusive. */
  records(from: string, to: string, kinds?: readonly RecordKind[]): Promise<PeriodRecords> {
    // Days fetched from the PC come with every kind, kept for the next page that asks.
    return Promise.resolve(this.heldRecords(from, to, kinds) ?? this.fetch(from, to).records);
  }

  /** The records of days the device holds, at once; null when they must come from the PC. */
  heldRecords(from: string, to: string, kinds?: readonly RecordKind[]): PeriodRecords | null {
    return this.source.holds(from, to) ? this.index.records(from, to, kinds) : null;
  }

  /** What removing a period would take away, counted by the PC over the whole history. */
  removalCounts(args: PurgeArgs): Promise<PurgeCounts> {
    if (!this.request) return Promise.reject({ code: 'unavailable', message: 'Sin conexión con la PC del local' });
    return purgePreview(this.request, args);
  }

  // A range fetched before, or fetched now and kept (watched, when the source can).
  private fetch(from: string, to: string): Fetched {
    const key = `${from}|${to}`;
    let range = this.fetched.get(key);
    if (range) {
      this.fetched.delete(key); // most recently used goes last
      this.fetched.set(key, range);
      return range;
    }
    this.index.catchUp();
    const mark = this.index.now();
    const opened = this.source.open?.(from, to, () => this.forget(key, true)) ?? {
      records: this.source.records(from, to),
      stop: () => {},
    };
    range = { from, to, records: opened.records, mark, stop: opened.stop };
    this.fetched.set(key, range);
    const kept = range;
    opened.records.catch(() => this.fetched.get(key) === kept && this.forget(key, false));
    if (this.fetched.size > KEPT_RANGES) this.forget(this.fetched.keys().next().value as string, false);
    return range;
  }

  // Lets a fetched range go; `tell`: its records changed, so the screens ask again.
  private forget(key: string, tell: boolean): void {
    const range = this.fetched.get(key);
    if (!range) return;
    range.stop();
    this.fetched.delete(key);
    if (tell) this.tellAll();
  }

  private changed(): void {
    let seen = '';
    for (const c of WATCHED) seen += `${this.copy.versionOf(c)},`;
    if (seen === this.lastSeen) return;
    this.lastSeen = seen;
    // Once figures were asked for, each change is filed as it comes.
    if (this.used) this.index.catchUp();
    // A fetched range is read again only when the change touched its months
    // (the copy files an account move or a record of those days).
    for (const [key, range] of [...this.fetched]) {
      if (this.index.touched(range.from, range.to, range.mark)) this.forget(key, false);
    }
    this.tellAll();
  }

  private tellAll(): void {
    this.version++;
    if (this.telling) return;
    this.telling = true;
    queueMicrotask(() => {
      this.telling = false;
      for (const s of [...this.subscribers]) s();
    });
  }
}
