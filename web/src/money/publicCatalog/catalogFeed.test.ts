import { describe, expect, it, vi } from 'vitest';
import { CatalogFeed } from './catalogFeed';
import type { IdleWork } from './whenIdle';

const body = (price: number) => ({ products: [{ id: 'p1', name: 'Yerba', price }], shop: { shopName: 'Sol' } });

describe('following the public catalog', () => {
  it('reads the route only, skips an unchanged catalog, keeps the last one through a failure and stops asking in the background', async () => {
    vi.useFakeTimers();
    const answers: (() => Response)[] = [
      () => Response.json(body(100), { headers: { ETag: '"a"' } }),
      () => Response.json(body(100), { headers: { ETag: '"a"' } }),
      () => {
        throw new TypeError('sin red');
      },
      () => Response.json(body(120), { headers: { ETag: '"b"' } }),
    ];
    const asked: string[] = [];
    let seen = true;
    const feed = new CatalogFeed({
      everyMs: 1000,
      visible: () => seen,
      fetch: (async (url: string) => {
        asked.push(url);
        return (answers.shift() ?? (() => Response.json(body(120), { headers: { ETag: '"b"' } })))();
      }) as unknown as typeof fetch,
    });
    const changes = vi.fn();
    feed.subscribe(changes);
    feed.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(feed.getSnapshot()?.products[0]?.price).toBe(100);
    await vi.advanceTimersByTimeAsync(2000);
    expect(feed.getSnapshot()?.products[0]?.price).toBe(100);
    expect(changes).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(feed.getSnapshot()?.products[0]?.price).toBe(120);
    expect(changes).toHaveBeenCalledTimes(2);
    seen = false;
    const before = asked.length;
    await vi.advanceTimersByTimeAsync(5000);
    expect(asked.length).toBe(before);
    feed.stop();
    expect(new Set(asked)).toEqual(new Set(['/api/catalog']));
    vi.useRealTimers();
  });

  it('shows a list the name keys cannot vouch for at once, then in the collator’s order', async () => {
    const waiting: (() => void)[] = [];
    const names = ['Agua', 'agua', 'Yerba'];
    const feed = new CatalogFeed({
      later: (work) => waiting.push(() => work(() => 0)),
      fetch: (async () => Response.json({ products: names.map((name, i) => ({ id: `p${i}`, name, price: 1 })) })) as unknown as typeof fetch,
    });
    const changes = vi.fn();
    feed.subscribe(changes);
    await feed.poll();
    feed.stop();
    expect(feed.getSnapshot()?.products.map((p) => p.name)).toEqual(['Agua', 'agua', 'Yerba']);
    expect(waiting).toHaveLength(1);
    waiting[0]!();
    const collator = new Intl.Collator('es', { numeric: true });
    expect(feed.getSnapshot()?.products.map((p) => p.name)).toEqual([...names].sort(collator.compare));
    expect(changes).toHaveBeenCalledTimes(2);
    // Later answers come in that order straight away.
    await feed.poll();
    feed.stop();
    expect(feed.getSnapshot()?.products.map((p) => p.name)).toEqual([...names].sort(collator.compare));
    expect(waiting).toHaveLength(1);
  });

  it('takes the answer the page read before the script ran at once, and asks nothing more until the next round', () => {
    vi.useFakeTimers();
    vi.stubGlobal('window', { __catalogAnswer: { etag: '"a"', body: body(100) }, __catalogFirst: new Promise(() => {}) });
    const asked: string[] = [];
    const feed = new CatalogFeed({
      everyMs: 1000,
      fetch: (async (url: string) => {
        asked.push(url);
        return new Response(null, { status: 304, headers: { ETag: '"a"' } });
      }) as unknown as typeof fetch,
    });
    feed.start();
    expect(feed.getSnapshot()?.products[0]?.price).toBe(100);
    expect(window.__catalogAnswer).toBeUndefined();
    expect(window.__catalogFirst).toBeUndefined();
    expect(asked).toEqual([]);
    feed.stop();
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });

  it('of a long first answer reads the first screenful, then the rest a slice at a time when idle, or all as soon as asked', async () => {
    const kinds = ['Yerba', 'Arroz', 'Té', 'Pan', 'Café', 'Agua', 'Leche'];
    const names = Array.from({ length: 500 }, (_, i) => `${kinds[i % kinds.length]} ${i}`);
    const body = { products: names.map((name, i) => ({ id: `p${i}`, name, price: 1, category: i % 2 ? 'A' : 'B' })) };
    const sorted = [...names].sort(new Intl.Collator('es', { numeric: true }).compare);
    // [how, idle milliseconds left, idle moments it takes]
    for (const [how, msLeft, moments] of [['idle', 0, 5], ['idle', 50, 1], ['asked', 0, 1]] as const) {
      const waiting: IdleWork[] = [];
      const feed = new CatalogFeed({ first: 2, later: (work) => waiting.push(work), fetch: (async () => Response.json(body)) as unknown as typeof fetch });
      const changes = vi.fn();
      feed.subscribe(changes);
      await feed.poll();
      feed.stop();
      expect(feed.getSnapshot()?.products.map((p) => p.name)).toEqual(sorted.slice(0, 2));
      expect(feed.getSnapshot()?.partial).toEqual({ total: 500, chips: ['A', 'B'] });
      if (how === 'asked') feed.readAll();
      let ran = 0;
      for (; waiting.length > 0 && ran < 10; ran++) {
        if (ran < moments - 1) expect(feed.getSnapshot()?.partial).toBeDefined();
        waiting.shift()!(() => msLeft);
      }
      expect(ran).toBe(moments);
      expect(feed.getSnapshot()?.products.map((p) => p.name)).toEqual(sorted);
      expect(feed.getSnapshot()?.partial).toBeUndefined();
      expect(changes).toHaveBeenCalledTimes(2);
    }
  });
});
