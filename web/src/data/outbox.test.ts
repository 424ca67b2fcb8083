import { describe, expect, it } from 'vitest';
import { Outbox, type Delivery, type OutboxEvents, type TabChannel, type TabNote } from './outbox';
import { MemoryOutboxStore, type StoredOp } from './outboxStore';
import { LEASE_MS, storageLease } from './sendLease';
import { settle } from './testDoubles';

function memoryStorage(): Storage {
  const m = new Map<string, string>();
  return {
    getItem: (k: string) => m.get(k) ?? null,
    setItem: (k: string, v: string) => void m.set(k, v),
    removeItem: (k: string) => void m.delete(k),
  } as Storage;
}

describe('the sending turn among tabs', () => {
  it('one tab holds it; released or run out, another takes it', () => {
    const storage = memoryStorage();
    let now = 1000;
    const a = storageLease(storage, 'a', () => now);
    const b = storageLease(storage, 'b', () => now);
    expect([a.claim(), b.claim(), a.claim()]).toEqual([true, false, true]);
    a.release();
    expect(b.claim()).toBe(true);
    now += LEASE_MS + 1; // b's page is gone without a word
    expect(a.claim()).toBe(true);
    expect(storageLease(null, 'c').claim()).toBe(true); // no storage: every tab sends
  });
});

/** Tabs of one browser: a shared store, lease and channel. */
function browserTabs() {
  const store = new MemoryOutboxStore();
  const storage = memoryStorage();
  const listeners: ((note: TabNote) => void)[] = [];
  const sent: string[] = [];
  let gate: Promise<void> = Promise.resolve();
  const hold = () => {
    let open!: () => void;
    gate = new Promise((r) => (open = r));
    return open;
  };
  const tab = (name: string) => {
    const seen: string[] = [];
    let mine: ((note: TabNote) => void) | undefined;
    const channel: TabChannel = {
      post: (note) => {
        const copy = structuredClone(note);
        for (const l of listeners) if (l !== mine) queueMicrotask(() => l(copy));
      },
      onNote: (l) => listeners.push((mine = l)),
    };
    const events: OutboxEvents = {
      laid: (op) => seen.push(`laid ${op.id}`),
      accepted: (op, maybeHeld) => seen.push(`accepted ${op.id}${maybeHeld ? ' (maybe held)' : ''}`),
      lifted: (id) => seen.push(`lifted ${id}`),
    };
    const outbox = new Outbox({
      store,
      channel,
      lease: storageLease(storage, name),
      events,
      send: async (body): Promise<Delivery> => {
        sent.push(`${name}: ${(JSON.parse(body) as { id: string }).id}`);
        await gate;
        return { kind: 'ok' };
      },
      probe: async () => true,
    });
    return { outbox, seen };
  };
  return { store, sent, tab, hold };
}

const op = (id: string, seq: number): StoredOp => ({
  id,
  seq,
  at: new Date(seq).toISOString(),
  body: JSON.stringify({ op: 'set', path: `x/${id}`, data: {}, id }),
  writes: { op: 'set', path: `x/${id}`, data: {} },
  state: 'waiting',
});

describe('several tabs', () => {
  it('one tab sends every tab’s operations, in the order they were made; each tab hears the answers', async () => {
    const { store, sent, tab, hold } = browserTabs();
    const a = tab('a');
    const b = tab('b');
    await a.outbox.start();
    await b.outbox.start();
    const answer = hold(); // the PC takes its time with the first
    await a.outbox.add(op('one', 1));
    await b.outbox.add(op('two', 2));
    await settle();
    answer();
    for (let i = 0; i < 5; i++) await settle();
    expect(sent).toEqual(['a: one', 'a: two']);
    expect(a.seen).toEqual(['laid one', 'laid two', 'accepted one', 'accepted two']);
    expect(b.seen).toEqual(['laid one', 'laid two', 'accepted one (maybe held)', 'accepted two (maybe held)']);
    expect(store.ops.size).toBe(0);
    expect(b.outbox.status().ops).toEqual([]);
    a.outbox.stop();
    b.outbox.stop();
  });
});
