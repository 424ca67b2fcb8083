import { describe, expect, it } from 'vitest';
import type { JsonValue } from './json';
import { LocalCopy } from './localCopy';
import { runQuery, sortKey, type QueryShape } from './query';
import { QueryView } from './queryView';
import { seededRandom } from './seededRandom';

// Equal keys have no defined order: compare the keys in order, and which
// paths hold each key, except the last group, which the limit may cut.
function sameResult(view: QueryView<Shown>, copy: LocalCopy, shape: QueryShape) {
  const field = shape.orders[0]!.field;
  // What the rows are handed out as follows them, made once per row.
  expect(view.shownResult()).toEqual(view.result().map((r) => ({ path: r.path, doc: r.doc })));
  const got = view.result().map((r) => ({ path: r.path, key: sortKey(r.doc, field) }));
  const want = runQuery(copy, shape).map(([path, doc]) => ({ path, key: sortKey(doc, field) }));
  expect(got.map((r) => r.key)).toEqual(want.map((r) => r.key));
  const groups = (rows: { path: string; key: unknown }[]) => {
    const last = rows[rows.length - 1]?.key;
    const out = new Map<unknown, string[]>();
    for (const r of rows) if (r.key !== last) out.set(r.key, [...(out.get(r.key) ?? []), r.path].sort());
    return out;
  };
  expect(groups(got)).toEqual(groups(want));
}

interface Shown {
  path: string;
  doc: JsonValue;
}

describe('QueryView', () => {
  it.each([
    { name: 'ascending', orders: [{ field: 'at', direction: 'asc' as const }], filters: [], limits: [] },
    { name: 'descending with a limit', orders: [{ field: 'at', direction: 'desc' as const }], filters: [], limits: [7] },
    {
      name: 'filtered, limited',
      orders: [{ field: 'at', direction: 'asc' as const }],
      filters: [{ field: 'kind', op: '!=', value: 'x' }],
      limits: [5, 100],
    },
  ])('follows every change like a full evaluation: $name', ({ orders, filters, limits }) => {
    const rnd = seededRandom(7);
    const copy = new LocalCopy();
    const shape: QueryShape = { path: 's', orders, filters, limits };
    let made = 0;
    const view = new QueryView<Shown>(copy, shape, (r) => (made++, { path: r.path, doc: r.doc }));
    let n = 0;
    const doc = (): JsonValue => {
      const r = rnd();
      if (r < 0.1) return { kind: 'x' }; // no "at": sorts as the empty text
      if (r < 0.15) return { at: null, kind: 'y' };
      const at = `${rnd() < 0.5 ? 2025 : 2024}-${String(++n).padStart(6, '0')}`;
      return { at, kind: rnd() < 0.3 ? 'x' : 'y' };
    };
    copy.replace({ 's/a': doc(), 's/b': doc(), 'other/1': doc(), 's/c/deep': doc() });
    for (let round = 0; round < 60; round++) {
      // Some rounds change more than the change log keeps.
      const changes = round % 15 === 14 ? 700 : Math.floor(rnd() * 6);
      for (let i = 0; i < changes; i++) {
        const path = `${rnd() < 0.9 ? 's' : 'other'}/${Math.floor(rnd() * 40)}`;
        const r = rnd();
        if (r < 0.2) copy.delete(path);
        else copy.set(path, doc());
      }
      if (round === 30) copy.replace({ 's/z': doc(), 's/y': doc() });
      const before = made;
      view.refresh();
      sameResult(view, copy, shape);
      if (changes < 6 && round !== 30) expect(made - before).toBeLessThanOrEqual(changes);
    }
  });

  it('tells whether anything changed, and leaves other collections alone', () => {
    const copy = new LocalCopy();
    copy.replace({ 's/1': { at: 'b' } });
    const view = new QueryView(copy, { path: 's', orders: [{ field: 'at', direction: 'asc' }], filters: [], limits: [] });
    expect(view.refresh()).toBe(true);
    expect(view.refresh()).toBe(false);
    copy.set('other/1', { at: 'a' });
    expect(view.refresh()).toBe(false);
    copy.set('s/2', { at: 'a' });
    expect(view.refresh()).toBe(true);
    expect(view.result().map((r) => r.path)).toEqual(['s/2', 's/1']);
    copy.delete('s/2');
    copy.set('s/2', { at: 'c' });
    copy.set('s/3', { at: 'a' });
    view.refresh();
    expect(view.result().map((r) => r.path)).toEqual(['s/3', 's/1', 's/2']);
  });
});
