// Query evaluation over one collection of the local copy.
import type { JsonValue } from './json';
import type { LocalCopy } from './localCopy';

export type SortDirection = 'asc' | 'desc';

export interface Filter {
  field: string;
  op: string;
  value: unknown;
}

export interface Order {
  field: string;
  direction: SortDirection;
}

/** A query never changes; adding a constraint makes a new one. */
export interface QueryShape {
  readonly path: string;
  readonly filters: readonly Filter[];
  readonly orders: readonly Order[];
  readonly limits: readonly number[];
}

/** A top-level field of a document; undefined when the document is not an object. */
export function fieldOf(doc: JsonValue | undefined, field: string): unknown {
  if (typeof doc !== 'object' || doc === null || !Object.hasOwn(doc, field)) return undefined;
  return (doc as Record<string, unknown>)[field];
}

function keep(doc: JsonValue, f: Filter): boolean {
  if (f.op === '==') return fieldOf(doc, f.field) === f.value;
  if (f.op === '!=') return fieldOf(doc, f.field) !== f.value;
  return true; // any other operator filters nothing
}

/** The document passes every filter. */
export function passes(doc: JsonValue, filters: readonly Filter[]): boolean {
  return filters.every((f) => keep(doc, f));
}

export type SortKey = string | number | boolean | object;

/** The value a document sorts by: a missing or null field counts as the empty text. */
export function sortKey(doc: JsonValue, field: string): SortKey {
  const v = fieldOf(doc, field);
  return v === undefined || v === null ? '' : (v as SortKey);
}

/** Ascending order by the language's plain comparison (texts by code units, numbers by value). */
export function compareKeys(a: SortKey, b: SortKey): number {
  return a > b ? 1 : a < b ? -1 : 0;
}

/**
 * The direct children of the query's path, filtered in the order the filters
 * were added, sorted by the first order (missing or null values count as the
 * empty text; plain greater-than comparison; "desc" reverses), then cut to
 * the first limit.
 */
export function runQuery(copy: LocalCopy, q: QueryShape): [string, JsonValue][] {
  let rows = [...copy.children(q.path)];
  for (const f of q.filters) rows = rows.filter(([, doc]) => keep(doc, f));
  const order = q.orders[0];
  if (order) {
    const sign = order.direction === 'desc' ? -1 : 1;
    const keyed = rows.map((row) => ({ row, key: sortKey(row[1], order.field) }));
    keyed.sort((a, b) => sign * compareKeys(a.key, b.key));
    rows = keyed.map((k) => k.row);
  }
  const limit = q.limits[0];
  if (limit !== undefined) rows = rows.slice(0, Math.max(0, limit));
  return rows;
}
