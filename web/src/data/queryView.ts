// The result of an ordered query, kept up to date from the collection's
// change log: a change moves one row (a binary search and one splice) instead
// of sorting the whole collection again. A sale arriving in a store with a
// year of sales costs the sales window a few microseconds, not a new sort of
// a hundred thousand documents. What the listeners are handed for each row
// (its snapshot) is made once, when the row is, and kept beside it in the
// same order, so a change does not go through every row of the window again.
import type { JsonValue } from './json';
import type { LocalCopy } from './localCopy';
import { compareKeys, passes, sortKey, type QueryShape, type SortKey } from './query';

export interface Row {
  readonly path: string;
  readonly doc: JsonValue;
  readonly key: SortKey;
}

export class QueryView<S = Row> {
  private version = -1;
  private rows: Row[] = []; // every matching document, sorted (the limit is applied on reading)
  private shown: S[] = []; // what each row is handed out as, in the same order
  private readonly byPath = new Map<string, Row>();
  private readonly field: string;
  private readonly sign: number;

  /** `show` makes what a row is handed out as (`shown`); by default the row itself. */
  constructor(
    private readonly copy: LocalCopy,
    private readonly shape: QueryShape,
    private readonly show: (row: Row) => S = (row) => row as unknown as S,
  ) {
    const order = shape.orders[0];
    if (!order) throw new Error('QueryView needs an ordered query');
    this.field = order.field;
    this.sign = order.direction === 'desc' ? -1 : 1;
  }

  /** Brings the rows up to date; false when nothing changed since the last call. */
  refresh(): boolean {
    const now = this.copy.versionOf(this.shape.path);
    if (now === this.version) return false;
    const changes = this.version < 0 ? undefined : this.copy.changesSince(this.shape.path, this.version);
    if (changes === undefined || changes.length > this.rows.length / 4 + 64) {
      this.rebuild();
    } else {
      for (const path of new Set(changes)) this.update(path);
    }
    this.version = now;
    return true;
  }

  /** The result rows, limited; a new array after every change. */
  result(): Row[] {
    return this.limited(this.rows);
  }

  /** What the result rows are handed out as, limited, in their order; a new array on every call. */
  shownResult(): S[] {
    return this.limited(this.shown);
  }

  private limited<T>(list: T[]): T[] {
    const limit = this.shape.limits[0];
    return limit === undefined ? list.slice() : list.slice(0, Math.max(0, limit));
  }

  private compare(a: SortKey, b: SortKey): number {
    return this.sign * compareKeys(a, b);
  }

  private makeRow(path: string, doc: JsonValue): Row {
    return { path, doc, key: sortKey(doc, this.field) };
  }

  private rebuild(): void {
    this.byPath.clear();
    const rows: Row[] = [];
    for (const [path, doc] of this.copy.children(this.shape.path)) {
      if (!passes(doc, this.shape.filters)) continue;
      const row = this.makeRow(path, doc);
      rows.push(row);
      this.byPath.set(path, row);
    }
    rows.sort((a, b) => this.compare(a.key, b.key));
    this.rows = rows;
    this.shown = rows.map(this.show);
  }

  private update(path: string): void {
    const old = this.byPath.get(path);
    const doc = this.copy.get(path);
    const present = this.copy.has(path) && passes(doc as JsonValue, this.shape.filters);
    if (old && present && old.doc === doc) return;
    if (old) {
      const at = this.indexOf(old);
      this.rows.splice(at, 1);
      this.shown.splice(at, 1);
      this.byPath.delete(path);
    }
    if (!present) return;
    const row = this.makeRow(path, doc as JsonValue);
    const at = this.upperBound(row.key);
    this.rows.splice(at, 0, row);
    this.shown.splice(at, 0, this.show(row));
    this.byPath.set(path, row);
  }

  // First position whose key sorts after `key`: a new row goes after its equals.
  private upperBound(key: SortKey): number {
    let lo = 0;
    let hi = this.rows.length;
    while (lo < hi) {
      const mid = (lo + hi) >>> 1;
      if (this.compare((this.rows[mid] as Row).key, key) <= 0) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }

  private indexOf(row: Row): number {
    let lo = 0;
    let hi = this.rows.length;
    while (lo < hi) {
      const mid = (lo + hi) >>> 1;
      if (this.compare((this.rows[mid] as Row).key, row.key) < 0) lo = mid + 1;
      else hi = mid;
    }
    for (let i = lo; i < this.rows.length; i++) if (this.rows[i] === row) return i;
    // Keys that do not order consistently (mixed kinds) may defeat the search.
    return this.rows.indexOf(row);
  }
}
