import { describe, expect, it } from 'vitest';
import { DataLayer } from './dataLayer';
import { FakeStream } from './testDoubles';
import type { JsonValue } from './json';

// A layer whose copy starts from `snapshot`, as after connecting.
async function layerWith(snapshot: Record<string, JsonValue>) {
  let stream!: FakeStream;
  const layer = new DataLayer({ openStream: (url) => (stream = new FakeStream(url)) });
  const connected = layer.connectServer();
  stream.emit('snap', snapshot);
  const store = await connected;
  return { layer, store, stream };
}

const ids = (snap: { docs: readonly { id: string }[] }) => snap.docs.map((d) => d.id);

describe('collection queries', () => {
  it('take the direct children only', async () => {
    const { store } = await layerWith({
      'sales/V-1': { total: 1 },
      'sales/V-1/items/a': { qty: 1 },
      'salesX/V-2': { total: 2 },
      'sales2/V-3': { total: 3 },
      sales: { total: 4 },
      'sales/V-4': { total: 5 },
      'shop/settings': {},
    });
    expect(ids(await store.collection('sales').get())).toEqual(['V-1', 'V-4']);
    expect(ids(await store.doc('sales/V-1').collection('items').get())).toEqual(['a']);
    expect(ids(await store.collection('nothing').get())).toEqual([]);
  });

  it('keep snapshot order, then arrival order', async () => {
    const { store, stream } = await layerWith({ 'p/a': { n: 1 }, 'p/c': { n: 2 }, 'p/d': { n: 3 } });
    stream.emit('op', { op: 'set', path: 'p/b', data: { n: 4 } });
    stream.emit('op', { op: 'set', path: 'p/0', data: { n: 5 } });
    stream.emit('op', { op: 'update', path: 'p/a', data: { n: 6 } }); // stays in place
    stream.emit('op', { op: 'delete', path: 'p/c' });
    stream.emit('op', { op: 'set', path: 'p/c', data: { n: 7 } }); // back, at the end
    expect(ids(await store.collection('p').get())).toEqual(['a', 'd', 'b', '0', 'c']);
    // A new snapshot brings the server's order back.
    stream.emit('snap', { 'p/0': 1, 'p/a': 1, 'p/b': 1 });
    expect(ids(await store.collection('p').get())).toEqual(['0', 'a', 'b']);
  });

  it.each([
    ['== is strict', [['k', '==', 1]], ['num']],
    ['!= keeps the others, missing fields included', [['k', '!=', 1]], ['text', 'none', 'nul']],
    ['== null matches only null', [['k', '==', null]], ['nul']],
    ['filters add up in order', [['k', '!=', 1], ['k', '!=', '1']], ['none', 'nul']],
    ['another operator filters nothing', [['k', '>', 5]], ['num', 'text', 'none', 'nul']],
  ] as const)('%s', async (_name, filters, expected) => {
    const { store } = await layerWith({ 'c/num': { k: 1 }, 'c/text': { k: '1' }, 'c/none': {}, 'c/nul': { k: null } });
    let q = store.collection('c');
    for (const [field, op, value] of filters) q = q.where(field, op, value);
    expect(ids(await q.get())).toEqual(expected);
  });

  const sales = {
    'sales/s1': { at: '2025-03-14T10:00:00.000Z', total: 10 },
    'sales/s2': { total: 5 },
    'sales/s3': { at: '2025-03-15T10:00:00.000Z', total: 2 },
    'sales/s4': { at: null, total: 100 },
    'sales/s5': { at: '2025-03-13T10:00:00.000Z', total: 30 },
  };
  it.each([
    ['by text ascending: missing and null first', 'at', 'asc', undefined, ['s2', 's4', 's5', 's1', 's3']],
    ['by text descending: missing and null last', 'at', 'desc', undefined, ['s3', 's1', 's5', 's2', 's4']],
    ['by number, not by text', 'total', 'asc', undefined, ['s3', 's2', 's1', 's5', 's4']],
    ['limit keeps the first n after ordering', 'at', 'desc', 2, ['s3', 's1']],
    ['limit 0', 'at', 'desc', 0, []],
    ['limit above the size', 'total', 'desc', 50, ['s4', 's5', 's1', 's2', 's3']],
  ] as const)('order %s', async (_name, field, direction, limit, expected) => {
    const { store } = await layerWith(sales);
    let q = store.collection('sales').orderBy(field, direction);
    if (limit !== undefined) q = q.limit(limit);
    const snap = await q.get();
    expect(ids(snap)).toEqual(expected);
    expect(snap.size).toBe(expected.length);
    expect(snap.empty).toBe(expected.length === 0);
  });

  it('uses the first order and the first limit; queries never change', async () => {
    const { store } = await layerWith(sales);
    const base = store.collection('sales');
    const q = base.orderBy('total').orderBy('at', 'desc').limit(3).limit(1);
    expect(ids(await q.get())).toEqual(['s3', 's2', 's1']);
    expect(ids(await base.get())).toEqual(['s1', 's2', 's3', 's4', 's5']);
    expect(base.path).toBe('sales');
  });

  it('orders without a direction ascend; limit without order keeps copy order', async () => {
    const { store } = await layerWith(sales);
    expect(ids(await store.collection('sales').orderBy('total').limit(2).get())).toEqual(['s3', 's2']);
    expect(ids(await store.collection('sales').limit(2).get())).toEqual(['s1', 's2']);
  });
});

describe('snapshots', () => {
  it('give ids, presence and deep copies', async () => {
    const { store } = await layerWith({ 'products/p1': { name: 'Yerba', tags: ['a'] } });
    const snap = await store.doc('products/p1').get();
    expect(snap.id).toBe('p1');
    expect(snap.exists).toBe(true);
    expect(snap.metadata).toEqual({ fromCache: false, hasPendingWrites: false });
    const data = snap.data() as { tags: string[] };
    data.tags.push('changed');
    expect((await store.doc('products/p1').get()).data()).toEqual({ name: 'Yerba', tags: ['a'] });

    const missing = await store.doc('products/none').get();
    expect(missing.exists).toBe(false);
    expect(missing.data()).toBeUndefined();

    const q = await store.collection('products').get();
    expect(q.docChanges()).toEqual([]);
    expect(q.metadata).toEqual({ fromCache: false, hasPendingWrites: false });
  });

  it('references know their id and path', async () => {
    const { store } = await layerWith({});
    const ref = store.doc('shop/settings');
    expect([ref.id, ref.path]).toEqual(['settings', 'shop/settings']);
    const made = store.collection('audit').doc();
    expect(made.path).toMatch(/^audit\/[0-9a-z]{4,11}$/);
    expect(made.id).toBe(made.path.slice('audit/'.length));
    expect(store.collection('audit').doc('x1').path).toBe('audit/x1');
  });
});
