import { afterEach, describe, expect, it, vi } from 'vitest';
import { CONNECT_TIMEOUT_MS, DataLayer } from './dataLayer';
import { FakeStream, ManualFetch, settle } from './testDoubles';
import { MemoryOutboxStore, type OutboxStore } from './outboxStore';
import { AccountIndex } from '../money/accountIndex';
import type { AccountMove } from '../session/records/types';
import { debtsByCustomer } from '../session/state/derive';

function newLayer(fetchFn?: typeof fetch) {
  const streams: FakeStream[] = [];
  const layer = new DataLayer({
    fetch: fetchFn,
    openStream: (url) => {
      const s = new FakeStream(url);
      streams.push(s);
      return s;
    },
  });
  return { layer, streams, stream: () => streams[streams.length - 1]! };
}

afterEach(() => {
  vi.useRealTimers();
});

describe('connectServer', () => {
  it('opens the stream and resolves after the first snapshot', async () => {
    const { layer, stream } = newLayer();
    let resolved = false;
    const connected = layer.connectServer().then((s) => ((resolved = true), s));
    expect(stream().url).toBe('/api/stream');
    stream().emit('op', { op: 'set', path: 'a/1', data: 1 });
    await settle();
    expect(resolved).toBe(false);
    stream().emit('snap', { 'p/1': { name: 'Yerba' } });
    const store = await connected;
    expect((await store.doc('p/1').get()).data()).toEqual({ name: 'Yerba' });
    expect(layer.connectServer()).toBe(layer.connectServer()); // one connection per layer
  });

  it('takes a null snapshot as an empty store', async () => {
    const { layer, stream } = newLayer();
    const connected = layer.connectServer();
    stream().emit('snap', 'null');
    const store = await connected;
    expect((await store.collection('p').get()).size).toBe(0);
  });

  it('applies every operation of the stream and replaces the copy on each snapshot', async () => {
    const { layer, stream } = newLayer();
    const connected = layer.connectServer();
    stream().emit('snap', { 'p/1': { stock: 3, tags: ['a'] }, 'p/2': { stock: 1 } });
    const store = await connected;
    stream().emit('op', { op: 'update', path: 'p/1', data: { stock: 2, tags: { k: 1 } } });
    stream().emit('op', { op: 'delete', path: 'p/2' });
    stream().emit('op', { op: 'set', path: 'p/3' }); // data null: left out by the server
    stream().emit('op', { op: 'update', path: 'p/4', data: { x: 1 } }); // absent: never a partial document
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    stream().emit('op', 'not json'); // ignored
    expect(logged).toHaveBeenCalledTimes(1);
    logged.mockRestore();
    expect(Object.fromEntries(layer.copy.entries())).toEqual({
      'p/1': { stock: 2, tags: { '0': 'a', k: 1 } },
      'p/3': null,
    });
    expect((await store.doc('p/3').get()).exists).toBe(true);
    stream().emit('snap', { 'p/1': { stock: 2, tags: { k: 1 } } });
    expect(Object.fromEntries(layer.copy.entries())).toEqual({ 'p/1': { stock: 2, tags: { k: 1 } } });
  });

  it('gives up 8 seconds after the first error when no snapshot came', async () => {
    vi.useFakeTimers();
    const { layer, stream } = newLayer();
    let outcome: unknown = 'pending';
    layer.connectServer().then(
      () => (outcome = 'connected'),
      (err: unknown) => (outcome = err),
    );
    await vi.advanceTimersByTimeAsync(60_000); // no error yet: no deadline
    stream().fail();
    await vi.advanceTimersByTimeAsync(CONNECT_TIMEOUT_MS / 2);
    stream().fail(); // a later error does not push the deadline back
    await vi.advanceTimersByTimeAsync(CONNECT_TIMEOUT_MS / 2 - 1);
    expect(outcome).toBe('pending');
    await vi.advanceTimersByTimeAsync(1);
    expect(outcome).toEqual({ code: 'unavailable', message: 'No se pudo conectar con la PC del local' });
    expect(stream().closed).toBe(true); // not retried: the page must be reloaded
  });

  it('connects when the snapshot comes within the 8 seconds', async () => {
    vi.useFakeTimers();
    const { layer, stream } = newLayer();
    const connected = layer.connectServer();
    stream().fail();
    vi.advanceTimersByTime(CONNECT_TIMEOUT_MS - 1);
    stream().emit('snap', {});
    vi.advanceTimersByTime(10 * CONNECT_TIMEOUT_MS);
    await expect(connected).resolves.toBe(layer.store);
  });

  it('after connecting, leaves reconnection to the event source, and reopens one that gave up', async () => {
    vi.useFakeTimers();
    const { layer, streams, stream } = newLayer();
    const connected = layer.connectServer();
    stream().emit('snap', { 'a/1': 1 });
    await connected;
    stream().fail(0); // dropped: the event source reconnects by itself
    vi.advanceTimersByTime(60_000);
    expect(streams.length).toBe(1);
    stream().fail(2); // refused for good: open a new one after 2 s
    vi.advanceTimersByTime(1999);
    expect(streams.length).toBe(1);
    vi.advanceTimersByTime(1);
    expect(streams.length).toBe(2);
    stream().emit('snap', { 'a/2': 2 });
    expect(Object.fromEntries(layer.copy.entries())).toEqual({ 'a/2': 2 });
  });
});

describe('listeners', () => {
  it('run first as a microtask, then after every change anywhere, in registration order', async () => {
    const { layer, stream } = newLayer();
    const connected = layer.connectServer();
    stream().emit('snap', { 'p/1': { n: 1 }, 'o/1': {} });
    const store = await connected;
    const calls: string[] = [];
    const stopQuery = store.collection('p').onSnapshot((s) => calls.push(`q${s.size}`));
    const stopDoc = store.doc('p/1').onSnapshot((s) => calls.push(`d${(s.data() as { n: number }).n}`));
    expect(calls).toEqual([]); // never inside the onSnapshot call
    await Promise.resolve();
    expect(calls).toEqual(['q1', 'd1']);
    stream().emit('op', { op: 'set', path: 'o/2', data: {} }); // another collection: still run
    stream().emit('op', { op: 'set', path: 'p/2', data: {} });
    stream().emit('op', { op: 'update', path: 'p/1', data: { n: 2 } });
    expect(calls).toEqual(['q1', 'd1', 'q1', 'd1', 'q2', 'd1', 'q2', 'd2']);
    stopQuery();
    stream().emit('snap', { 'p/1': { n: 3 } });
    expect(calls.slice(8)).toEqual(['d3']);
    stopDoc();
    stream().emit('op', { op: 'delete', path: 'p/1' });
    expect(calls.length).toBe(9);
  });

  it('removed before their first run are never called', async () => {
    const { layer, stream } = newLayer();
    const connected = layer.connectServer();
    stream().emit('snap', {});
    const store = await connected;
    const callback = vi.fn();
    store.collection('p').onSnapshot(callback)();
    await settle();
    expect(callback).not.toHaveBeenCalled();
  });

  it('hand the same snapshot again while their result cannot have changed', async () => {
    const { layer, stream } = newLayer();
    const connected = layer.connectServer();
    stream().emit('snap', { 'p/1': {} });
    const store = await connected;
    const seen: unknown[] = [];
    store.collection('p').orderBy('n').onSnapshot((s) => seen.push(s));
    await settle();
    stream().emit('op', { op: 'set', path: 'sales/x', data: {} });
    stream().emit('op', { op: 'set', path: 'p/2', data: {} });
    expect(seen[1]).toBe(seen[0]);
    expect(seen[2]).not.toBe(seen[1]);
  });

  it('keep running when one of them throws', async () => {
    const { layer, stream } = newLayer();
    const connected = layer.connectServer();
    stream().emit('snap', {});
    const store = await connected;
    const reported = vi.spyOn(console, 'error').mockImplementation(() => {});
    const reportError = vi.fn();
    vi.stubGlobal('reportError', reportError);
    const after = vi.fn();
    store.collection('p').onSnapshot(() => {
      throw new Error('pantalla rota');
    });
    store.collection('p').onSnapshot(after);
    await settle();
    stream().emit('op', { op: 'set', path: 'p/1', data: {} });
    expect(after).toHaveBeenCalledTimes(2);
    expect(reportError).toHaveBeenCalledTimes(2);
    vi.unstubAllGlobals();
    reported.mockRestore();
  });
});

describe('own writes and the stream', () => {
  async function connectedWith(snapshot: Record<string, unknown>, store: OutboxStore = new MemoryOutboxStore()) {
    const fetcher = new ManualFetch();
    const streams: FakeStream[] = [];
    let n = 0;
    const layer = new DataLayer({
      fetch: fetcher.fetch,
      outboxStore: store,
      makeId: () => `op-id-${++n}`,
      openStream: (url) => {
        const s = new FakeStream(url);
        streams.push(s);
        return s;
      },
    });
    const stream = () => streams[streams.length - 1]!;
    const connected = layer.connectServer();
    stream().emit('snap', snapshot);
    return { layer, store: await connected, stream, fetcher, outbox: store };
  }
  const sent = (fetcher: ManualFetch) => fetcher.requests.filter((r) => r.url.endsWith('/api/op'));

  it('shows a write at once and sends it with its id; the stream bringing that id puts it in the server\'s order', async () => {
    const { layer, store, stream, fetcher } = await connectedWith({ 'p/1': { stock: 5 } });
    const seen: number[] = [];
    store.doc('p/1').onSnapshot((s) => seen.push((s.data() as { stock: number }).stock));
    await settle();
    await store.doc('p/1').update({ stock: 4 });
    expect(layer.copy.get('p/1')).toEqual({ stock: 4 }); // before any reply
    await settle();
    expect(fetcher.body(0)).toEqual({ op: 'update', path: 'p/1', data: { stock: 4 }, id: 'op-id-1' });
    stream().emit('op', { op: 'update', path: 'p/1', data: { stock: 7 } }); // another device's, before ours
    expect(layer.copy.get('p/1')).toEqual({ stock: 4 }); // ours still waits on top
    stream().emit('op', { op: 'update', path: 'p/1', data: { stock: 4 }, id: 'op-id-1' });
    fetcher.ok(0);
    await settle();
    stream().emit('op', { op: 'update', path: 'p/1', data: { stock: 3 } });
    expect(layer.copy.get('p/1')).toEqual({ stock: 3 });
    expect(seen).toEqual([5, 4, 4, 4, 3]);
    expect(layer.outboxStatus().ops).toEqual([]);
  });

  it('an amount added waits on top of other devices\' changes and lands once', async () => {
    const { layer, stream, fetcher } = await connectedWith({ 'p/1': { stock: 10, promoQty: 1, name: 'Yerba' } });
    await layer.commit([{ op: 'add', path: 'p/1', data: { stock: -2.5, promoQty: -2 } }]);
    expect(layer.copy.get('p/1')).toEqual({ stock: 7.5, promoQty: 0, name: 'Yerba' }); // never below 0
    stream().emit('op', { op: 'update', path: 'p/1', data: { stock: 9 } }); // another device sold one first
    expect(layer.copy.get('p/1')).toMatchObject({ stock: 6.5 });
    await settle();
    fetcher.ok(0); // the reply before the stream: still shown, not applied twice
    await settle();
    expect(layer.copy.get('p/1')).toMatchObject({ stock: 6.5 });
    stream().emit('op', { op: 'update', path: 'p/1', data: { stock: 6.5, promoQty: 0 }, id: 'op-id-1' });
    expect(layer.copy.get('p/1')).toEqual({ stock: 6.5, promoQty: 0, name: 'Yerba' });
  });

  it('a snapshot holds what the PC accepted; what still waits goes on top of it again', async () => {
    const { layer, stream, fetcher } = await connectedWith({ 'p/1': { stock: 10 } });
    await layer.commit([{ op: 'add', path: 'p/1', data: { stock: -2 } }]);
    await layer.commit([{ op: 'add', path: 'p/1', data: { stock: -1 } }]);
    await settle();
    fetcher.ok(0);
    await settle();
    expect(sent(fetcher)).toHaveLength(2);
    stream().emit('snap', { 'p/1': { stock: 8 } }); // holds the first, not yet the second
    expect(layer.copy.get('p/1')).toEqual({ stock: 7 });
  });

  it('a batch is one request with its conditions; the stream brings its writes only', async () => {
    const { layer, store, stream, fetcher } = await connectedWith({ 'p/1': { stock: 5 } });
    const runs = vi.fn();
    store.collection('p').onSnapshot(runs);
    await settle();
    const members = [
      { op: 'expect', path: 'p/1', data: { stock: 5 } },
      { op: 'set', path: 's/1', data: { total: 10 } },
      { op: 'update', path: 'p/1', data: { stock: 4 } },
      { op: 'delete', path: 'p/9', data: undefined },
    ] as const;
    await layer.commit(members);
    expect(runs).toHaveBeenCalledTimes(2); // one change for the whole batch
    expect(layer.copy.get('s/1')).toEqual({ total: 10 });
    await settle();
    expect(fetcher.body(0)).toEqual({ op: 'batch', ops: [members[0], members[1], members[2], { op: 'delete', path: 'p/9' }], id: 'op-id-1' });
    stream().emit('op', {
      op: 'batch',
      ops: [
        { op: 'set', path: 's/1', data: { total: 10 } },
        { op: 'update', path: 'p/1', data: { stock: 4 } },
        { op: 'delete', path: 'p/9' },
      ],
      id: 'op-id-1',
    });
    stream().emit('op', { op: 'update', path: 'p/1', data: { stock: 3 } });
    fetcher.ok(0);
    await settle();
    expect(layer.copy.get('p/1')).toEqual({ stock: 3 });
    expect(layer.copy.get('s/1')).toEqual({ total: 10 });
  });

  it('a PC that streams no ids: its own write is still told by content', async () => {
    const { layer, store, stream, fetcher } = await connectedWith({ 'p/1': { stock: 5, name: 'Yerba' } });
    await store.doc('p/1').set({ stock: 4, name: 'Yerba' });
    await settle();
    // Ours (as the server re-encodes it: keys sorted), then another device's.
    stream().emit('op', '{"op":"set","path":"p/1","data":{"name":"Yerba","stock":4}}');
    stream().emit('op', { op: 'update', path: 'p/1', data: { stock: 3 } });
    fetcher.ok(0);
    await settle();
    expect(layer.copy.get('p/1')).toEqual({ stock: 3, name: 'Yerba' }); // the server's state
  });

  it('a batch from another device is applied member by member in order; a malformed one is ignored', async () => {
    const { layer, stream } = await connectedWith({ 'p/1': { stock: 5 } });
    stream().emit('op', {
      op: 'batch',
      ops: [
        { op: 'set', path: 'p/2', data: { a: 1 } },
        { op: 'update', path: 'p/2', data: { b: 2 } },
        { op: 'delete', path: 'p/1' },
      ],
    });
    expect(layer.copy.get('p/2')).toEqual({ a: 1, b: 2 });
    expect(layer.copy.has('p/1')).toBe(false);
    stream().emit('op', { op: 'batch', ops: [{ op: 'set', path: 'p/3' }, 7] });
    stream().emit('op', { op: 'batch' });
    expect(layer.copy.has('p/3')).toBe(false);
  });

  it('a refusal takes the write off the copy and lists it with its reason; sent again, it goes back on', async () => {
    const { layer, store, fetcher } = await connectedWith({ 'p/1': { stock: 5 } });
    await layer.commit([{ op: 'update', path: 'p/1', data: { stock: 4 } }], { conditionMessage: 'Ya lo cobraron.' });
    await settle();
    fetcher.requests[0]!.reply(new Response('{"code":"failed_precondition","message":"Otro dispositivo lo cambió"}', { status: 400 }));
    await settle();
    expect(layer.copy.get('p/1')).toEqual({ stock: 5 });
    expect(layer.outboxStatus().ops).toMatchObject([
      { id: 'op-id-1', state: 'refused', error: { code: 'failed_precondition', message: 'Ya lo cobraron.' } },
    ]);
    await store.doc('p/2').set({ stock: 1 }); // later writes still go
    await settle();
    fetcher.ok(1);
    await settle();
    layer.resendOp('op-id-1');
    expect(layer.copy.get('p/1')).toEqual({ stock: 4 });
    await settle();
    expect(fetcher.requests[2]!.init.body).toBe(fetcher.requests[0]!.init.body); // the same id
    fetcher.requests[2]!.reply(new Response('{"code":"invalid_argument","message":"El documento no existe"}', { status: 400 }));
    await settle();
    layer.discardOp('op-id-1');
    expect(layer.outboxStatus().ops).toEqual([]);
    expect(layer.copy.get('p/1')).toEqual({ stock: 5 });
  });

  it('what a closed page left is laid again and sent with its ids; accepted, it comes off at once', async () => {
    const kept = new MemoryOutboxStore();
    const first = await connectedWith({ 'p/1': { stock: 10 } }, kept);
    await first.layer.commit([{ op: 'add', path: 'p/1', data: { stock: -2 } }]);
    await first.layer.commit([{ op: 'add', path: 'p/1', data: { stock: -3 } }]);
    await settle();
    expect(kept.ops.size).toBe(2);
    // The page closes while the first is in flight; the PC applied it and the reply was lost.
    const again = await connectedWith({ 'p/1': { stock: 8 } }, kept);
    await settle();
    expect(again.layer.outboxStatus().ops.map((o) => o.id)).toEqual(['op-id-1', 'op-id-2']);
    expect(again.fetcher.body(0)).toMatchObject({ op: 'add', id: 'op-id-1' });
    again.fetcher.ok(0); // a repeat: answered, not applied or streamed again
    await settle();
    expect(again.layer.copy.get('p/1')).toEqual({ stock: 5 }); // 8, then the second waiting on top
    again.fetcher.ok(1);
    await settle();
    expect(kept.ops.size).toBe(0);
  });
});

describe('the first copy and older records', () => {
  const old = { at: '2025-01-10T12:00:00.000Z', total: 100 };
  const recent = { at: '2025-03-10T12:00:00.000Z', total: 200 };
  const rangeReply = (docs: object) =>
    new Response(JSON.stringify({ from: '2025-01-01T03:00:00.000Z', to: '2025-02-01T03:00:00.000Z', docs }), { status: 200 });

  async function connected() {
    const fetcher = new ManualFetch();
    const { layer, stream } = newLayer(fetcher.fetch);
    const connecting = layer.connectServer();
    stream().emit('held', { sales: { since: '2025-03-01T00:00:00.000Z', day: '2025-03-01' } });
    stream().emit('snap', { 'sales/V-2': recent, 'p/1': { name: 'Yerba' } });
    await connecting;
    return { layer, stream, fetcher };
  }

  it('keeps what the server says it holds, and never takes in an old record from the stream', async () => {
    const { layer, stream } = await connected();
    expect(layer.heldParts()).toEqual({ sales: { since: '2025-03-01T00:00:00.000Z', day: '2025-03-01' } });
    stream().emit('op', { op: 'set', path: 'sales/V-1', data: { ...old, voided: true } }); // an old sale voided elsewhere
    stream().emit('op', { op: 'update', path: 'sales/V-0', data: { voided: true } });
    stream().emit('op', { op: 'set', path: 'sales/V-3', data: recent }); // a new sale
    stream().emit('op', { op: 'set', path: 'sales/V-2', data: { ...old } }); // held already: stays held
    expect([...layer.copy.entries()].map(([p]) => p).sort()).toEqual(['p/1', 'sales/V-2', 'sales/V-3']);
  });

  it('a range is fetched once, kept live from the stream, and read again after a new snapshot', async () => {
    const { layer, stream, fetcher } = await connected();
    const seen: (string[] | null)[] = [];
    const stop = layer.watchRange('sales', '2025-01-01', '2025-01-31', ({ docs }) => seen.push(docs ? [...docs.keys()].sort() : null));
    expect(fetcher.requests[0]!.url).toBe('/api/range?collection=sales&from=2025-01-01&to=2025-01-31');
    // A change that lands while the read is on its way is applied on top of the answer.
    stream().emit('op', { op: 'delete', path: 'sales/V-0' });
    fetcher.requests[0]!.reply(rangeReply({ 'sales/V-0': old, 'sales/V-1': old }));
    await settle();
    expect(seen).toEqual([['sales/V-1']]);
    stream().emit('op', { op: 'set', path: 'sales/V-1', data: { ...old, voided: true } });
    stream().emit('op', { op: 'set', path: 'sales/V-4', data: recent }); // outside the range
    expect(seen.length).toBe(2);
    stream().emit('snap', {});
    fetcher.requests[1]!.reply(rangeReply({}));
    await settle();
    expect(seen[2]).toEqual([]);
    stop();
    stream().emit('op', { op: 'set', path: 'sales/V-5', data: old });
    expect(seen.length).toBe(3);
  });

  it('a refused read reaches the screen as its message', async () => {
    const { layer, fetcher } = await connected();
    let error = '';
    layer.watchRange('sales', '2025-01-01', '2025-01-31', (s) => (error = s.error?.message ?? ''));
    fetcher.requests[0]!.reply(new Response('{"code":"not_approved","message":"No aprobado"}', { status: 403 }));
    await settle();
    expect(error).toBe('No aprobado');
  });
});

describe('account moves by balance', () => {
  // The server holds every move; the device the recent ones and what the older ones add up to.
  const since = '2025-03-01';
  const mv = (customerId: string, type: string, amount: unknown, date: string) => ({ customerId, type, amount, date });
  const server: Record<string, ReturnType<typeof mv>> = {
    'accountMoves/o1': mv('c1', 'venta', 1000, '2025-01-05'),
    'accountMoves/o2': mv('c1', 'pago', 300, '2025-01-20'),
    'accountMoves/o3': mv('c2', 'venta', '250', '2024-12-01'),
    'accountMoves/r1': mv('c1', 'venta', 50.5, '2025-03-02'),
    'accountMoves/r2': mv('c2', 'pago', 100, '2025-03-03'),
  };
  const truth = () => debtsByCustomer(Object.values(server) as unknown as AccountMove[]);

  async function connected() {
    const fetcher = new ManualFetch();
    const { layer, stream } = newLayer(fetcher.fetch);
    const connecting = layer.connectServer();
    stream().emit('held', { accountMoves: { since, day: since, carried: { c1: 700, c2: 250 } } });
    stream().emit('snap', { 'accountMoves/r1': server['accountMoves/r1'], 'accountMoves/r2': server['accountMoves/r2'] });
    await connecting;
    return { layer, stream, fetcher, index: new AccountIndex(layer.copy, () => layer.carried()) };
  }

  it('debts start from the carried sums and follow every change of an older move exactly', async () => {
    const { layer, stream, fetcher, index } = await connected();
    expect(index.debts()).toEqual(truth());
    // Another device deletes an old charge, changes an old payment, backdates a new payment.
    const steps: [string, Record<string, unknown>][] = [
      ['accountMoves/o1', { op: 'delete', path: 'accountMoves/o1', was: server['accountMoves/o1'] }],
      ['accountMoves/o2', { op: 'set', path: 'accountMoves/o2', data: mv('c2', 'pago', 120, '2025-01-20'), was: server['accountMoves/o2'] }],
      ['accountMoves/p9', { op: 'set', path: 'accountMoves/p9', data: mv('c1', 'pago', 40, '2025-02-10') }],
      ['accountMoves/o3', { op: 'set', path: 'accountMoves/o3', data: mv('c2', 'venta', 250, '2025-03-05'), was: server['accountMoves/o3'] }],
    ];
    for (const [path, op] of steps) {
      if (op.op === 'delete') delete server[path];
      else server[path] = op.data as ReturnType<typeof mv>;
      stream().emit('op', op);
      expect(index.debts()).toEqual(truth());
    }
    expect(layer.copy.has('accountMoves/p9')).toBe(false); // an older move is never held
    expect(layer.copy.has('accountMoves/o3')).toBe(true); // moved into the held days
    // This tab deletes an old payment: the reply comes first, then the stream; counted once.
    server['accountMoves/o4'] = mv('c1', 'pago', 75, '2025-01-02');
    stream().emit('op', { op: 'set', path: 'accountMoves/o4', data: server['accountMoves/o4'] });
    const write = layer.sendOp('delete', 'accountMoves/o4');
    await settle();
    fetcher.ok(0);
    await write;
    expect(index.debts()).toEqual(debtsByCustomer(Object.values(server) as unknown as AccountMove[]));
    const was = server['accountMoves/o4'];
    delete server['accountMoves/o4'];
    stream().emit('op', { op: 'delete', path: 'accountMoves/o4', was });
    expect(index.debts()).toEqual(truth());
    expect(index.hasOlderMoves('c2')).toBe(true);
    // A new snapshot brings the sums afresh.
    stream().emit('held', { accountMoves: { since, day: since, carried: {} } });
    stream().emit('snap', {});
    expect(index.debts()).toEqual(new Map());
  });
});
