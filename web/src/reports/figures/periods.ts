// The session's figures of any day or month, and the records of any range of
// days. The days the device holds come from the running per-day totals
// (dayIndex.ts); a period it does not hold comes through the PeriodSource, by
// the same functions.
import { daysInMonth } from '../../session/records/clock';
import { purgePreview, type PurgeArgs, type PurgeCounts } from '../../session/actions/purgeRange';
import { DayIndex, type CopyReader } from './dayIndex';
import { periodFigures } from './periodFigures';
import type { PeriodFigures, PeriodRecords } from './types';

/** Where the records of days come from. */
export interface PeriodSource {
  /** The device holds every record of these days (texts 2025-03-01, inclusive). */
  holds(from: string, to: string): boolean;
  /** The records of these days. */
  records(from: string, to: string): Promise<PeriodRecords>;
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

export class Periods {
  readonly index: DayIndex;
  private readonly source: PeriodSource;
  private readonly request: PeriodsOptions['request'];
  private readonly subscribers = new Set<() => void>();
  private version = 0;
  private lastSeen = '';
  private used = false;
  private readonly fetched = new Map<string, Promise<PeriodFigures>>();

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

  /** Changes whenever a figure may have changed. */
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
    let pending = this.fetched.get(prefix);
    if (!pending) {
      const { from, to } = daysOf(prefix);
      pending = this.source.records(from, to).then((records) => periodFigures(records, prefix, this.index.owedSuppliers()));
      pending.catch(() => this.fetched.delete(prefix));
      this.fetched.set(prefix, pending);
    }
    return pending;
  }

  /** The records of the days from `from` to `to`, inclusive. */
  records(from: string, to: string): Promise<PeriodRecords> {
    return this.source.holds(from, to) ? Promise.resolve(this.index.records(from, to)) : this.source.records(from, to);
  }

  /** What removing a period would take away, counted by the PC over the whole history. */
  removalCounts(args: PurgeArgs): Promise<PurgeCounts> {
    if (!this.request) return Promise.reject({ code: 'unavailable', message: 'Sin conexión con la PC del local' });
    return purgePreview(this.request, args);
  }

  private changed(): void {
    let seen = '';
    for (const c of WATCHED) seen += `${this.copy.versionOf(c)},`;
    if (seen === this.lastSeen) return;
    this.lastSeen = seen;
    // Once figures were asked for, each change is filed as it comes.
    if (this.used) this.index.catchUp();
    this.fetched.clear();
    this.version++;
    for (const s of [...this.subscribers]) s();
  }
}

