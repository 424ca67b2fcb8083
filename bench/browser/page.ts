// Runs inside Chromium on a page served by the real server: connects the
// application's data layer, registers the session's live queries, then times
// the handling of one stream operation (parse, apply to the copy, run every
// listener) and a write's way from POST to a listener.
import { DataLayer, type StreamSource } from '../../web/src/data/dataLayer.ts';
import type { Store } from '../../web/src/data/refs.ts';
import { figures, type Figures } from './timing';

type Handler = (ev: MessageEvent<string>) => void;

export interface BenchResult {
  docs: number;
  loadMs: number;
  heapMB: number;
  cases: Record<string, Figures>;
  roundTrip: Figures;
}

declare global {
  interface Window {
    runBench: (rounds: number) => Promise<BenchResult>;
  }
  interface Performance {
    memory?: { usedJSHeapSize: number };
  }
}

async function post(op: unknown): Promise<void> {
  const res = await fetch('/api/op', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(op) });
  if (!res.ok) throw new Error(`operación rechazada: ${res.status}`);
}


// The live sources of the session: 11 whole collections, 4 windows and 2 documents.
function listenLikeTheSession(store: Store, onChange: () => void): void {
  for (const c of ['products', 'promos', 'expenses', 'closings', 'withdrawals', 'cashClosings', 'customers',
    'accountMoves', 'orders', 'purchases', 'staff']) {
    store.collection(c).onSnapshot(onChange);
  }
  store.collection('sales').orderBy('at', 'desc').limit(5000).onSnapshot(onChange);
  store.collection('movements').orderBy('at', 'desc').limit(300).onSnapshot(onChange);
  store.collection('shifts').orderBy('start', 'desc').limit(100).onSnapshot(onChange);
  store.collection('audit').orderBy('at', 'desc').limit(300).onSnapshot(onChange);
  store.doc('shop/settings').onSnapshot(onChange);
  store.doc('config/admins').onSnapshot(onChange);
}

window.runBench = async (rounds: number) => {
  // A real event source, with a way to hand the layer a message directly.
  const handlers = new Map<string, Handler[]>();
  const layer = new DataLayer({
    openStream: (url) => {
      const es = new EventSource(url);
      return {
        get readyState() {
          return es.readyState;
        },
        addEventListener(type: string, h: Handler) {
          es.addEventListener(type, h as EventListener);
          handlers.set(type, [...(handlers.get(type) ?? []), h]);
        },
        close: () => es.close(),
      } satisfies StreamSource;
    },
  });
  const deliver = (text: string) => {
    for (const h of handlers.get('op') ?? []) h({ data: text } as MessageEvent<string>);
  };

  const started = performance.now();
  const store = await layer.connectServer();
  const loadMs = performance.now() - started;
  let calls = 0;
  listenLikeTheSession(store, () => calls++);
  await new Promise((r) => setTimeout(r, 0));

  let product = (await store.collection('products').limit(1).get()).docs[0]?.id;
  if (!product) {
    // The empty store gets the one product the cases change.
    product = 'bench';
    await post({ op: 'set', path: 'products/bench', data: { name: 'Yerba', stock: 0 } });
    while (!layer.copy.has('products/bench')) await new Promise((r) => setTimeout(r, 10));
  }
  const at = (i: number) => new Date(Date.UTC(2026, 0, 1, 12, 0, i)).toISOString();
  const sale = (i: number) => ({
    at: at(i),
    items: [{ name: 'Yerba 1000g', qty: 1, price: 4500, cost: 3000, kind: 'product', refId: product,
      components: [{ productId: product, qty: 1 }] }],
    total: 4500, cost: 3000, payments: [{ method: 'efectivo', amount: 4500 }], method: 'efectivo',
    split: false, received: 5000, change: 500, customerId: null, customerName: '',
    userId: 'owner', userName: 'Marta', shiftId: 'bench',
  });
  const cases: Record<string, (i: number) => unknown> = {
    'products: stock update': (i) => ({ op: 'update', path: `products/${product}`, data: { stock: 1000 - i } }),
    'sales: new sale': (i) => ({ op: 'set', path: `sales/V-260101-B${i}`, data: sale(i) }),
    'audit: new entry': (i) => ({ op: 'set', path: `audit/bench${i}`, data: { at: at(i), userId: 'owner',
      userName: 'Marta', shiftId: 'bench', action: 'venta', detail: 'V-260101' } }),
    'shop/settings: update': (i) => ({ op: 'update', path: 'shop/settings', data: { dailyGoal: i } }),
  };
  // The page's clock ticks in 0.1 ms steps: each sample times a batch.
  const batch = 10;
  const results: Record<string, Figures> = {};
  for (const [name, make] of Object.entries(cases)) {
    for (let i = 0; i < batch; i++) deliver(JSON.stringify(make(rounds + i))); // warm-up
    const times: number[] = [];
    for (let i = 0; i < rounds; i += batch) {
      const texts = Array.from({ length: batch }, (_, j) => JSON.stringify(make(i + j)));
      const t = performance.now();
      for (const text of texts) deliver(text);
      times.push((performance.now() - t) / batch);
    }
    results[name] = figures(times);
  }
  if (calls === 0) throw new Error('no listener ran');

  // POST of a stock change, until the products listener shows it through the stream.
  const trips: number[] = [];
  for (let i = 0; i < Math.min(rounds, 50); i++) {
    const stock = 5000 + i;
    const seen = new Promise<void>((resolve) => {
      const stop = store.doc(`products/${product}`).onSnapshot((s) => {
        if ((s.data() as { stock?: number } | undefined)?.stock === stock) {
          stop();
          resolve();
        }
      });
    });
    const t = performance.now();
    await post({ op: 'update', path: `products/${product}`, data: { stock } });
    await seen;
    trips.push(performance.now() - t);
  }
  return {
    docs: layer.copy.size,
    loadMs,
    heapMB: (performance.memory?.usedJSHeapSize ?? 0) / 1e6,
    cases: results,
    roundTrip: figures(trips),
  };
};
