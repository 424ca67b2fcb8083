// Running per-day totals over the device's copy of the store. Each record is
// filed under its day on the shop's clock once, and each change of the copy
// re-files only the records it touched: a new sale is added to its day's
// totals, any other change of a day marks that day to be summed again when
// asked. A month is the sum of its days, so the figures of today or of this
// month cost the same with a year of history as with an empty shop.
import { isJsonObject, type JsonValue } from '../../data/json';
import { dayOfInstant, monthOf } from '../../session/records/clock';
import { normSale, withId } from '../../session/records/normalize';
import { toNumber } from '../../session/records/num';
import type { AccountMove, Expense, Purchase, Sale, WithId, Withdrawal } from '../../session/records/types';
import { finish, mergeDays } from './combine';
import { addSale, dayTotals, newestFirst, type Totals } from './dayTotals';
import { dayOfDate, paidDayOf } from './periodFigures';
import { RECORD_KINDS, type PeriodFigures, type PeriodRecords, type RecordKind } from './types';

/** What the index reads of the copy (the data layer's LocalCopy). */
export interface CopyReader {
  get(path: string): JsonValue | undefined;
  children(collection: string): ReadonlyMap<string, JsonValue>;
  versionOf(collection: string): number;
  changesSince(collection: string, version: number): string[] | undefined;
}

const SOURCES = ['sales', 'expenses', 'withdrawals', 'accountMoves', 'purchases'] as const;
type Source = (typeof SOURCES)[number];
type Role = 'sales' | 'expenses' | 'withdrawals' | 'accountMoves' | 'bought' | 'paid';
type Filing = readonly (readonly [Role, string])[];
type Members = Record<Role, Set<string>>;

/** Days and months whose totals are kept at most; others are summed again when asked. */
const KEPT_DAYS = 120;
const KEPT_MONTHS = 6;
const KEPT_PERIODS = 48;

export class DayIndex {
  private built = false;
  private readonly seen = new Map<Source, number>();
  private readonly filed = new Map<Source, Map<string, Filing>>();
  private readonly members = new Map<string, Members>();
  private readonly totals = new Map<string, Totals>();
  private readonly months = new Map<string, Totals>();
  private readonly unpaid = new Map<string, number>();
  private owed = 0;
  private owedStale = true;
  // Every change of a day gives it (and its month) a new tick; a kept period
  // is good while its tick and the owed amount's are those it was made with.
  private tick = 0;
  private owedTick = 0;

  private readonly ticks = new Map<string, number>();
  private readonly periods = new Map<string, { tick: number; owedTick: number; figures: PeriodFigures }>();
  private readonly read = new WeakMap<object, unknown>();

  constructor(private readonly copy: CopyReader) {}

  /**
   * Files what changed in the copy since the last call; true when any day's
   * figures may have changed. Cheap when nothing did.
   */
  catchUp(): boolean {
    let changed = false;
    for (const source of SOURCES) {
      const version = this.copy.versionOf(source);
      const seen = this.seen.get(source);
      if (this.built && version === seen) continue;
      const paths = this.built && seen !== undefined ? this.copy.changesSince(source, seen) : undefined;
      if (paths === undefined) this.fileAll(source);
      else for (const path of new Set(paths)) this.file(source, path);
      this.seen.set(source, version);
      changed = true;
    }
    this.built = true;
    return changed;
  }

  /** The figures of a day or a month (or any prefix of a day) from the days the copy holds. */
  figures(prefix: string): PeriodFigures {
    this.catchUp();
    const kept = this.periods.get(prefix);
    const tick = this.ticks.get(prefix) ?? 0;
    if (kept && kept.tick === tick && kept.owedTick === this.owedTick) {
      this.periods.delete(prefix);
      this.periods.set(prefix, kept);
      return kept.figures;
    }
    const figures = finish(prefix, this.spanTotals(prefix), this.owedSuppliers());
    // Days and months carry ticks of their own; other prefixes are made afresh.
    if (prefix.length === 10 || prefix.length === 7) {
      this.periods.delete(prefix);
      this.periods.set(prefix, { tick, owedTick: this.owedTick, figures });
      if (this.periods.size > KEPT_PERIODS) this.periods.delete(this.periods.keys().next().value as string);
    }
    return figures;
  }

  /**
   * The records of the days from `from` to `to` (texts; empty: no bound), of
   * the kinds asked for: a page of expenses does not read the month's sales.
   */
  records(from: string, to: string, kinds: readonly RecordKind[] = RECORD_KINDS): PeriodRecords {
    this.catchUp();
    const out: PeriodRecords = { from, to, sales: [], expenses: [], withdrawals: [], accountMoves: [], purchases: [] };
    const wanted = new Set(kinds);
    const purchases = new Set<string>();
    const days = [...this.members.keys()].filter((d) => (!from || d >= from) && (!to || d <= to)).sort().reverse();
    for (const day of days) {
      const m = this.members.get(day) as Members;
      if (wanted.has('sales')) out.sales.push(...this.docs<Sale>(m.sales).sort(newestFirst));
      if (wanted.has('expenses')) out.expenses.push(...this.docs<Expense>(m.expenses).sort(newestFirst));
      if (wanted.has('withdrawals')) out.withdrawals.push(...this.docs<Withdrawal>(m.withdrawals).sort(newestFirst));
      if (wanted.has('accountMoves')) out.accountMoves.push(...this.docs<AccountMove>(m.accountMoves).sort(newestFirst));
      if (wanted.has('purchases')) for (const path of [...m.bought, ...m.paid]) purchases.add(path);
    }
    out.purchases = this.docs<Purchase>(purchases).sort(newestFirst);
    return out;
  }

  /** A mark to pass to `touched` later. */
  now(): number {
    return this.tick;
  }

  /**
   * Whether a record of the months from `from` to `to` (days; empty: no
   * bound) changed in the copy since the mark `since`.
   */
  touched(from: string, to: string, since: number): boolean {
    this.catchUp();
    if (from === '' || to === '') return this.tick > since;
    for (let month = from.slice(0, 7), n = 0; month <= to.slice(0, 7) && n < 1200; month = nextMonth(month), n++) {
      if ((this.ticks.get(month) ?? 0) > since) return true;
    }
    return false;
  }

  /** Every purchase not yet paid, whatever its day. */
  owedSuppliers(): number {
    if (this.owedStale) {
      this.owed = 0;
      for (const amount of this.unpaid.values()) this.owed += amount;
      this.owedStale = false;
    }
    return this.owed;
  }

  // A day's totals, a month's (kept, and merged from its days when not), or any other prefix's.
  private spanTotals(prefix: string): Totals {
    if (prefix.length === 10) return this.members.has(prefix) ? this.dayTotals(prefix) : mergeDays([]);
    let t = prefix.length === 7 ? this.months.get(prefix) : undefined;
    if (t) {
      this.months.delete(prefix);
    } else {
      const days = [...this.members.keys()].filter((d) => d.startsWith(prefix)).sort().reverse();
      t = mergeDays(days.map((d) => this.dayTotals(d)));
      if (prefix.length !== 7) return t;
    }
    this.months.set(prefix, t);
    if (this.months.size > KEPT_MONTHS) this.months.delete(this.months.keys().next().value as string);
    return t;
  }

  private dayTotals(day: string): Totals {
    let t = this.totals.get(day);
    if (t) {
      this.totals.delete(day); // most recently used goes last
    } else {
      const m = this.members.get(day) as Members;
      t = dayTotals(day, {
        sales: this.docs<Sale>(m.sales),
        expenses: this.docs<Expense>(m.expenses),
        withdrawals: this.docs<Withdrawal>(m.withdrawals),
        accountMoves: this.docs<AccountMove>(m.accountMoves),
        bought: this.docs<Purchase>(m.bought),
        paid: this.docs<Purchase>(m.paid),
      });
    }
    this.totals.set(day, t);
    if (this.totals.size > KEPT_DAYS) this.totals.delete(this.totals.keys().next().value as string);
    return t;
  }

  // The records of some paths, each read once for as long as its document is the same.
  private docs<T>(paths: Iterable<string>): WithId<T>[] {
    const out: WithId<T>[] = [];
    for (const path of paths) {
      const doc = this.copy.get(path);
      if (!isJsonObject(doc)) continue;
      let record = this.read.get(doc) as WithId<T> | undefined;
      if (!record) {
        const slash = path.indexOf('/');
        const id = path.slice(slash + 1);
        record = (path.startsWith('sales/') ? normSale(id, doc) : withId<T>(id, doc)) as WithId<T>;
        this.read.set(doc, record);
      }
      out.push(record);
    }
    return out;
  }

  // Files the whole collection again (at the start, or after a new snapshot):
  // in one go, and whatever was kept is dropped.
  private fileAll(source: Source): void {
    const before = this.filed.get(source);
    const days = new Set<string>();
    if (before) {
      for (const [path, filing] of before) {
        for (const [role, day] of filing) {
          this.members.get(day)?.[role].delete(path);
          days.add(day);
        }
      }
    }
    const filed = new Map<string, Filing>();
    this.filed.set(source, filed);
    if (source === 'purchases') {
      this.unpaid.clear();
      this.owedChanged();
    }
    for (const [path, doc] of this.copy.children(source)) {
      if (!isJsonObject(doc)) continue;
      const filing = filingOf(source, doc);
      filed.set(path, filing);
      for (const [role, day] of filing) {
        this.membersOf(day)[role].add(path);
        days.add(day);
      }
      if (source === 'purchases' && doc.paid !== true) this.unpaid.set(path, toNumber(doc.amount));
    }
    this.totals.clear();
    this.months.clear();
    this.periods.clear();
    for (const day of days) this.bump(day);
  }

  private membersOf(day: string): Members {
    let m = this.members.get(day);
    if (!m) {
      m = { sales: new Set(), expenses: new Set(), withdrawals: new Set(), accountMoves: new Set(), bought: new Set(), paid: new Set() };
      this.members.set(day, m);
    }
    return m;
  }

  private unfile(source: Source, path: string): void {
    const filing = this.filed.get(source)?.get(path);
    if (!filing) return;
    for (const [role, day] of filing) {
      const m = this.members.get(day);
      m?.[role].delete(path);
      this.changedDay(day);
    }
    this.filed.get(source)?.delete(path);
    if (source === 'purchases' && this.unpaid.delete(path)) this.owedChanged();
  }

  private file(source: Source, path: string): void {
    const doc = this.copy.get(path);
    const wasFiled = this.filed.get(source)?.has(path) ?? false;
    this.unfile(source, path);
    if (!isJsonObject(doc)) return;
    const filing = filingOf(source, doc);
    let map = this.filed.get(source);
    if (!map) this.filed.set(source, (map = new Map()));
    map.set(path, filing);
    for (const [role, day] of filing) {
      this.membersOf(day)[role].add(path);
      // A new sale joins the totals of its day and month; anything else has them summed again.
      if (role === 'sales' && !wasFiled && doc.voided !== true) {
        const keptDay = this.totals.get(day);
        const keptMonth = this.months.get(monthOf(day));
        if (keptDay || keptMonth) {
          const sale = this.docs<Sale>([path])[0] as WithId<Sale>;
          if (keptDay) addSale(keptDay, sale);
          if (keptMonth) addSale(keptMonth, sale);
        }
        this.bump(day);
      } else {
        this.changedDay(day);
      }
    }
    if (source === 'purchases' && doc.paid !== true) {
      this.unpaid.set(path, toNumber(doc.amount));
      this.owedChanged();
    }
  }

  private changedDay(day: string): void {
    this.totals.delete(day);
    this.months.delete(monthOf(day));
    this.bump(day);
  }

  private bump(day: string): void {
    this.tick++;
    this.ticks.set(day, this.tick);
    this.ticks.set(monthOf(day), this.tick);
  }

  private owedChanged(): void {
    this.owedStale = true;
    this.owedTick++;
  }
}

/** The days a record counts in, and as what. */
function filingOf(source: Source, doc: Record<string, JsonValue>): Filing {
  if (source === 'sales') {
    const day = typeof doc.at === 'string' ? dayOfInstant(doc.at) : '';
    return day ? [['sales', day]] : [];
  }
  if (source === 'purchases') {
    const out: [Role, string][] = [];
    const bought = dayOfDate(doc.date);
    const paid = paidDayOf(doc);
    if (bought) out.push(['bought', bought]);
    if (paid) out.push(['paid', paid]);
    return out;
  }
  const day = dayOfDate(doc.date);
  return day ? [[source, day]] : [];
}

/** "2025-12" → "2026-01". */
function nextMonth(month: string): string {
  const y = Number(month.slice(0, 4));
  const m = Number(month.slice(5, 7));
  return m >= 12 ? `${String(y + 1).padStart(4, '0')}-01` : `${month.slice(0, 4)}-${String(m + 1).padStart(2, '0')}`;
}
