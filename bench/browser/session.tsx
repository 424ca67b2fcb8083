// Runs inside Chromium in place of the served application script: the real
// session and shell over the real server, with a probe screen on the counter
// page that shows the newest sale. Times the session's first ready state and
// checkouts, from the call to the screen showing the new sale, and splits
// each change of the copy (own write or stream operation) into the session's
// derivation (listeners run → published) and React's drawing (published →
// committed).
import { useLayoutEffect } from 'react';
import { createRoot } from 'react-dom/client';
import { parts } from '../../web/src/app/parts';
import { DataLayer } from '../../web/src/data/dataLayer';
import { App } from '../../web/src/session/App';
import { useSession } from '../../web/src/session/SessionContext';
import { Session } from '../../web/src/session/state/session';
import { ownerOnShift } from './ownerShift';
import { figures, now, type Figures } from './timing';
import type { ScreenProps } from '../../web/src/session/shell/screens';
import type { CartLine } from '../../web/src/session/actions/checkout';

export interface SessionBenchResult {
  /** From the page's first request until the server had applied a write (its store loaded). */
  serverReadyMs: number;
  slowWrites: string[];
  docs: number;
  sales: number;
  snapshotMs: number;
  readyAfterSnapshotMs: number;
  drawnAfterSnapshotMs: number;
  heapMB: number;
  heapReadyMB: number;
  checkoutShown: Figures;
  checkoutDone: Figures;
  changes: number;
  deriveMs: Figures;
  renderMs: Figures;
  replyToScreenMs: Figures;
}

declare global {
  interface Window {
    runSessionBench: (rounds: number) => Promise<SessionBenchResult>;
    /** Told by the bench runner when the session is first ready (it reads the bytes received then). */
    benchReady?: () => void;
  }
  interface Performance {
    memory?: { usedJSHeapSize: number };
  }
}


// Commits of the probe screen: when, and which sale it showed as the newest.
const commits: { at: number; newest: string | undefined; pending: number }[] = [];
const commitWaiters = new Set<() => void>();

function Probe(_props: ScreenProps) {
  const { data, sync } = useSession();
  const newest = data.sales[0];
  useLayoutEffect(() => {
    commits.push({ at: now(), newest: newest?.id, pending: sync.pending });
    for (const w of [...commitWaiters]) w();
  });
  return (
    <section>
      <h1>Caja</h1>
      <p>
        {data.products.length} productos · {data.sales.length} ventas · {data.storedMovements.length} movimientos ·{' '}
        {data.customers.length} clientes
      </p>
      <p data-newest={newest?.id}>Última venta: {newest ? `${newest.id} $${newest.total}` : '—'}</p>
    </section>
  );
}

function commitWhere(test: (c: (typeof commits)[number]) => boolean): Promise<number> {
  return new Promise((resolve) => {
    const check = () => {
      const c = commits.find(test);
      if (c) {
        commitWaiters.delete(check);
        resolve(c.at);
      }
    };
    commitWaiters.add(check);
    check();
  });
}

window.runSessionBench = async (rounds: number) => {
  // The server loads the store after it starts answering: a first write that
  // comes back marks it ready, and the join is timed from there.
  const opened = now();
  await ownerOnShift();
  const started = now();
  const serverReadyMs = started - opened;

  // Writes the server took long to answer (its snapshot and export run beside them).
  const slowWrites: string[] = [];
  const layer = new DataLayer({
    fetch: async (input, init) => {
      const t = now();
      const res = await fetch(input, init);
      if (now() - t > 200) slowWrites.push(`${(now() - t).toFixed(0)} ms a ${(t - started).toFixed(0)} ms del inicio`);
      return res;
    },
  });
  // Every change of the copy (own write or stream operation) runs the listeners
  // in registration order: one registered before the session's marks its start.
  const changes: number[] = [];
  let snapshotAt = 0;
  const connect = layer.connectServer.bind(layer);
  layer.connectServer = () =>
    connect().then((store) => {
      snapshotAt = now();
      store.doc('bench/marca').onSnapshot(() => changes.push(now()));
      return store;
    });

  const session = new Session({ layer });
  const published: number[] = [];
  let readyAt = 0;
  let heapReady = 0;
  session.subscribe(() => {
    published.push(now());
    if (!readyAt && session.getSnapshot().phase !== 'loading' && session.getSnapshot().phase !== 'nodb') {
      readyAt = now();
      heapReady = performance.memory?.usedJSHeapSize ?? 0;
      void window.benchReady?.();
    }
  });
  const root = document.getElementById('root') as HTMLElement;
  createRoot(root).render(<App session={session} parts={{ ...parts, screens: { ...parts.screens, caja: Probe } }} />);
  void session.start();
  const drawnAt = await commitWhere(() => true);

  const data = () => session.getSnapshot().data;
  if (data().products.length === 0) {
    for (const [i, name] of ['Yerba', 'Azúcar', 'Fideos'].entries()) {
      session.act.saveProduct({ name, stock: 1000, cost: 1000 + i, price: 1500 + i });
    }
    await session.idle();
    await new Promise((r) => setTimeout(r, 50));
  }
  const stocked = data().products.filter((p) => p.stock > 0).slice(0, 3);
  const line = (p: (typeof stocked)[number]): CartLine => ({
    kind: 'product',
    refId: p.id,
    name: p.name,
    price: p.price,
    cost: p.cost,
    qty: 1,
    components: [{ productId: p.id, qty: 1 }],
  });
  const lines = stocked.map(line);

  const shown: number[] = [];
  const done: number[] = [];
  const derive: number[] = [];
  const render: number[] = [];
  const replyToScreen: number[] = [];
  for (let i = 0; i < rounds; i++) {
    await new Promise((r) => setTimeout(r, 20));
    const firstChange = changes.length;
    const firstCommit = commits.length;
    const t = now();
    const sale = session.act.checkout(lines, { method: 'efectivo', received: 100000 });
    shown.push((await commitWhere((c) => c.newest === sale.id)) - t);
    await session.idle();
    const end = await commitWhere((c) => c.at >= t && c.pending === 0 && c.newest === sale.id);
    done.push(end - t);
    // For each change of the copy that the session published: the derivation
    // (listeners run → published) and React's drawing (published → committed).
    const marks = changes.slice(firstChange);
    marks.forEach((change, k) => {
      const next = marks[k + 1] ?? Infinity;
      const pub = published.find((p) => p >= change && p < next);
      const commit = commits.slice(firstCommit).find((c) => pub !== undefined && c.at >= pub);
      if (pub === undefined || !commit) return;
      derive.push(pub - change);
      render.push(commit.at - pub);
      replyToScreen.push(commit.at - change);
    });
  }
  return {
    serverReadyMs,
    slowWrites,
    docs: layer.copy.size,
    sales: data().allSales.length,
    snapshotMs: snapshotAt - started,
    readyAfterSnapshotMs: readyAt - snapshotAt,
    drawnAfterSnapshotMs: drawnAt - snapshotAt,
    heapMB: (performance.memory?.usedJSHeapSize ?? 0) / 1e6,
    heapReadyMB: heapReady / 1e6,
    checkoutShown: figures(shown),
    checkoutDone: figures(done),
    changes: replyToScreen.length,
    deriveMs: figures(derive),
    renderMs: figures(render),
    replyToScreenMs: figures(replyToScreen),
  };
};
