// The sales window and the figures, followed change by change from other
// devices, against a session started afresh on the same documents.
import { describe, expect, it } from 'vitest';
import type { JsonValue } from '../../data/json';
import type { Op } from '../../data/types';
import type { PeriodFigures } from '../../reports/figures';
import type { Sale, WithId } from '../records/types';
import { settle, testSession } from '../testServer';
import { WINDOWS } from './sources';

process.env.TZ = 'America/Argentina/Buenos_Aires';

type Doc = Record<string, JsonValue>;
const at = (day: number, minute: number) => new Date(Date.UTC(2025, 2, day, 12) + minute * 60_000).toISOString();
const sale = (when: string, total: number, extra: Doc = {}): Doc => ({
  at: when,
  total,
  cost: total / 2,
  payments: [{ method: total % 3 === 0 ? 'qr' : 'efectivo', amount: total }],
  method: 'efectivo',
  items: [{ name: `Producto ${total % 11}`, qty: 1, price: total, cost: total / 2, kind: 'product', components: [] }],
  userId: 'u1',
  userName: 'Lucas',
  ...extra,
});

// A few more sales than the window holds, over the first two weeks of March; some voided.
function shop(): Record<string, Doc> {
  const docs: Record<string, Doc> = {};
  const count = WINDOWS.sales.limit + 12;
  for (let i = 0; i < count; i++) {
    docs[`sales/S-${String(i).padStart(5, '0')}`] = sale(at(1 + Math.floor((i * 14) / count), i % 600), 100 + (i % 97), i % 50 === 7 ? { voided: true } : {});
  }
  docs['expenses/e1'] = { date: '2025-03-14', amount: 500, category: 'Limpieza', method: 'efectivo' };
  return docs;
}

const set = (path: string, data: Doc): Op => ({ op: 'set', path, data });
const CHANGES: [string, (docs: Map<string, JsonValue>) => Op[]][] = [
  ['a new sale today pushes the oldest out of the window', () => [set('sales/N-1', sale(at(14, 700), 990))]],
  ['a sale voided on another device', () => [{ op: 'update', path: 'sales/S-05000', data: { voided: true, voidedBy: 'Marta' } }]],
  ['a voided sale written whole again, no longer voided', (docs) => [set('sales/S-00007', { ...(docs.get('sales/S-00007') as Doc), voided: false })]],
  ['a sale whose amount was edited', (docs) => [set('sales/S-04000', { ...(docs.get('sales/S-04000') as Doc), total: 12345 })]],
  ['a sale moved to another day', (docs) => [set('sales/S-04500', { ...(docs.get('sales/S-04500') as Doc), at: at(10, 5) })]],
  ['a sale deleted', () => [{ op: 'delete', path: 'sales/S-04999' }]],
  ['a sale older than the window', () => [set('sales/OLD-1', sale(at(1, 1), 777))]],
  ['a removal of a period: a whole day of sales', (docs) =>
    [...docs.keys()].filter((p) => p.startsWith('sales/') && (docs.get(p) as Doc).at?.toString().startsWith('2025-03-08')).map((path) => ({ op: 'delete', path }))],
  ['several new sales at once', () => [1, 2, 3, 4, 5, 6].map((n) => set(`sales/N-burst-${n}`, sale(at(14, 710 + n), 200 + n)))],
];

describe('the sales window and the figures follow changes as a fresh start would give them', () => {
  it('after each change in turn, and after a reload', async () => {
    const { server, session } = await testSession(shop());
    // A sale by what the changes change; figures whole, their lists of sales that way.
    const sig = (s: WithId<Sale>) => `${s.id} ${s.at} ${s.total} ${s.voided}`;
    const figuresOf = (f: PeriodFigures | undefined) => f && { ...f, sales: f.sales.map(sig) };
    const compare = async (what: string) => {
      const fresh = (await testSession(Object.fromEntries(server.docs))).session.getSnapshot();
      const live = session.getSnapshot();
      expect(live.data.allSales.map(sig), what).toEqual(fresh.data.allSales.map(sig));
      expect(live.data.sales.map(sig), what).toEqual(fresh.data.sales.map(sig));
      for (const period of ['2025-03-14', '2025-03-10', '2025-03-08', '2025-03-01', '2025-03']) {
        expect(figuresOf(live.periods.figures(period)), `${what}: ${period}`).toEqual(figuresOf(fresh.periods.figures(period)));
      }
    };
    // The figures are asked for first, so later changes are filed into what is kept.
    for (const period of ['2025-03-14', '2025-03']) session.getSnapshot().periods.figures(period);
    for (const [what, change] of CHANGES) {
      const ops = change(server.docs);
      if (ops.length === 1) server.push(ops[0] as Op);
      else {
        for (const op of ops) {
          if (op.op === 'set') server.docs.set(op.path, op.data as JsonValue);
          else server.docs.delete(op.path);
        }
        server.stream().emit('op', { op: 'batch', ops });
      }
      await settle();
      await compare(what);
      // Until a day is removed the shop has more sales than the window holds.
      if (what.startsWith('a new sale')) expect(session.getSnapshot().data.allSales).toHaveLength(WINDOWS.sales.limit);
    }

    // A new copy from the server (a reconnection) with a change the stream never sent.
    server.docs.set('sales/S-03000', { ...(server.docs.get('sales/S-03000') as Doc), voided: true });
    server.stream().emit('snap', Object.fromEntries(server.docs));
    await settle();
    await compare('a reload');
  }, 60_000);
});
