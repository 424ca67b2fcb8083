import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { LocalCopy } from '../../data/localCopy';
import type { JsonValue } from '../../data/json';
import { dayOfInstant } from '../../session/records/clock';
import { normSale, withId } from '../../session/records/normalize';
import type { AccountMove, Expense, Purchase, Sale, WithId, Withdrawal } from '../../session/records/types';
import { fixedZone, setShopZone } from '../../session/records/zone';
import { cashClosingFigures, closingOutdated, monthClosingFigures } from './closingRecords';
import { DayIndex } from './dayIndex';
import { periodFigures } from './periodFigures';
import { Periods, type PeriodSource } from './periods';
import { settle, testSession } from '../../session/testServer';
import type { FigureRecords, PeriodFigures } from './types';

// The shop is three hours behind UTC; the device running the tests is in Tokyo.
beforeEach(() => {
  process.env.TZ = 'Asia/Tokyo';
  setShopZone(fixedZone(-180));
});
afterEach(() => {
  setShopZone(null);
  process.env.TZ = 'America/Argentina/Buenos_Aires';
});

type Doc = Record<string, JsonValue>;
const line = (name: string, qty: number, price: number, cost: number) => ({ name, qty, price, cost, kind: 'product', components: [] });
const sale = (at: string, total: number, cost: number, payments: { method: string; amount: number }[], extra: Doc = {}): Doc => ({
  at,
  total,
  cost,
  payments,
  method: payments[0]?.method ?? 'efectivo',
  items: [line('Yerba', 1, total, cost)],
  userId: 'owner-pc',
  userName: 'Marta',
  ...extra,
});

/** 5 March 2025 in the shop, record by record. */
const DAY: Record<string, Doc> = {
  'sales/V-1': sale('2025-03-05T13:00:00.000Z', 1000, 600, [{ method: 'efectivo', amount: 1000 }]),
  'sales/V-2': sale('2025-03-05T14:00:00.000Z', 1000, 500, [
    { method: 'efectivo', amount: 800 },
    { method: 'cuenta', amount: 200 },
  ]),
  'sales/V-3': sale('2025-03-05T15:30:00.000Z', 2500, 1500, [{ method: 'transferencia', amount: 2500 }], {
    userId: 'dev-lucas',
    userName: 'Lucas',
    items: [line('Fideos', 2, 1000, 600), line('Yerba', 1, 500, 300)],
  }),
  'sales/V-4': sale('2025-03-05T16:00:00.000Z', 9000, 5000, [{ method: 'efectivo', amount: 9000 }], { voided: true }),
  'expenses/g1': { date: '2025-03-05', time: '09:00', category: 'Luz', amount: 3000, method: 'efectivo', at: '2025-03-05T12:00:00.000Z' },
  'expenses/g2': { date: '2025-03-05', time: '10:00', category: 'Internet / teléfono', amount: 1500, method: 'transferencia', at: '2025-03-05T13:00:00.000Z' },
  'withdrawals/w1': { kind: 'mercaderia', date: '2025-03-05', amount: 400, qty: 1, at: '2025-03-05T18:00:00.000Z' },
  'withdrawals/w2': { kind: 'dinero', date: '2025-03-05', amount: 2000, at: '2025-03-05T19:00:00.000Z' },
  'accountMoves/p1': { customerId: 'c1', type: 'pago', amount: 500, method: 'efectivo', date: '2025-03-05', at: '2025-03-05T17:00:00.000Z' },
  'accountMoves/V-2': { customerId: 'c1', type: 'venta', amount: 200, saleId: 'V-2', date: '2025-03-05', at: '2025-03-05T14:00:00.000Z' },
  'purchases/m1': { amount: 1200, paid: true, method: 'efectivo', paidMethod: 'efectivo', paidDate: '2025-03-05', date: '2025-03-05', at: '2025-03-05T12:30:00.000Z' },
  'purchases/m2': { amount: 7000, paid: false, method: 'cuenta_proveedor', paidDate: '', paidMethod: '', date: '2025-02-20', at: '2025-02-20T12:30:00.000Z' },
};

function recordsOf(docs: Record<string, Doc>): FigureRecords {
  const of = <T>(collection: string) =>
    Object.entries(docs)
      .filter(([path]) => path.startsWith(`${collection}/`))
      .map(([path, doc]) => withId<T>(path.slice(collection.length + 1), doc));
  return {
    sales: Object.entries(docs)
      .filter(([path]) => path.startsWith('sales/'))
      .map(([path, doc]) => normSale(path.slice(6), doc)),
    expenses: of<Expense>('expenses'),
    withdrawals: of<Withdrawal>('withdrawals'),
    accountMoves: of<AccountMove>('accountMoves'),
    purchases: of<Purchase>('purchases'),
  };
}

function copyOf(docs: Record<string, Doc>): LocalCopy {
  const copy = new LocalCopy();
  copy.replace(docs as Record<string, JsonValue>);
  return copy;
}

const sums = (f: PeriodFigures) => ({
  count: f.count,
  revenue: f.revenue,
  cogs: f.cogs,
  gross: f.gross,
  expTotal: f.expTotal,
  ownCost: f.ownCost,
  drawn: f.drawn,
  net: f.net,
  byMethod: f.byMethod,
  cashSales: f.cashSales,
  fiado: f.fiado,
  paidTotal: f.paidTotal,
  cashPaid: f.cashPaid,
  cashExpenses: f.cashExpenses,
  buyTotal: f.buyTotal,
  cashPurchases: f.cashPurchases,
  owedSuppliers: f.owedSuppliers,
  cashNet: f.cashNet,
  byHour: f.byHour,
  byUser: f.byUser,
  bySeller: f.bySeller,
  byCategory: f.byCategory,
  top: f.top,
  bestHour: f.bestHour,
});

describe('the figures of one day', () => {
  const hours = (entries: Record<number, number>) => Array.from({ length: 24 }, (_, h) => entries[h] ?? 0);
  const expected = {
    count: 3,
    revenue: 4500,
    cogs: 2600,
    gross: 1900,
    expTotal: 4500,
    ownCost: 400,
    drawn: 2000,
    net: 1900 - 4500 - 400,
    // Methods in the order first met going through the sales newest first.
    byMethod: { transferencia: 2500, efectivo: 1800, cuenta: 200 },
    cashSales: 1800,
    fiado: 200,
    paidTotal: 500,
    cashPaid: 500,
    cashExpenses: 3000,
    buyTotal: 1200,
    cashPurchases: 1200,
    owedSuppliers: 7000,
    // 1800 + 500 − 3000 − 2000 − 1200
    cashNet: -3900,
    byHour: hours({ 10: 1000, 11: 1000, 12: 2500 }),
    byUser: { Lucas: 2500, Marta: 2000 },
    bySeller: {
      'dev-lucas': { count: 1, revenue: 2500, cogs: 1500, byMethod: { transferencia: 2500 } },
      'owner-pc': { count: 2, revenue: 2000, cogs: 1100, byMethod: { efectivo: 1800, cuenta: 200 } },
    },
    byCategory: { 'Internet / teléfono': 1500, Luz: 3000 },
    top: [
      { name: 'Yerba', qty: 3, revenue: 2500 },
      { name: 'Fideos', qty: 2, revenue: 2000 },
    ],
    bestHour: 12,
  };

  it.each([
    ['from the records', () => periodFigures(recordsOf(DAY), '2025-03-05')],
    ['from the running totals', () => new DayIndex(copyOf(DAY)).figures('2025-03-05')],
  ])('%s: cash, a split with credit, a transfer, a voided sale, expenses, own use, money out, a payment, a cash purchase', (_how, figures) => {
    const f = figures();
    expect(sums(f)).toEqual(expected);
    expect(f.sales.map((s) => s.id)).toEqual(['V-3', 'V-2', 'V-1']);
    expect(f.expenses.map((e) => e.id)).toEqual(['g2', 'g1']);
    expect([f.own.map((w) => w.id), f.cashOut.map((w) => w.id), f.payments.map((m) => m.id), f.purchases.map((p) => p.id)]).toEqual([
      ['w1'],
      ['w2'],
      ['p1'],
      ['m1'],
    ]);
    expect(f.byDay).toEqual({ '2025-03-05': 4500 });
    expect(f.expByDay).toEqual({ '2025-03-05': 4500 });
    expect(f.bestDay).toEqual({ day: '2025-03-05', total: 4500 });
    expect(f.ticket).toBe(1500);
    expect(f.marginGross).toBeCloseTo((1900 / 4500) * 100);
    expect(f.marginNet).toBeCloseTo((-3000 / 4500) * 100);
  });

  it('the month of that day alone has the same figures', () => {
    const day = periodFigures(recordsOf(DAY), '2025-03-05');
    for (const month of [periodFigures(recordsOf(DAY), '2025-03'), new DayIndex(copyOf(DAY)).figures('2025-03')]) {
      expect(sums(month)).toEqual(sums(day));
      expect(month.byDay).toEqual(day.byDay);
      expect(month.prefix).toBe('2025-03');
    }
    expect(periodFigures(recordsOf(DAY), '2025-02').buyTotal).toBe(7000);
  });

  it('a day without sales: no ticket, no margins, no ranking, no best day or hour', () => {
    const f = periodFigures(recordsOf(DAY), '2025-03-06');
    expect([f.count, f.ticket, f.marginGross, f.marginNet, f.top, f.bestDay, f.bestHour]).toEqual([0, 0, 0, 0, [], null, null]);
    expect(f.owedSuppliers).toBe(7000); // owed in every period until paid
  });
});

describe("days and months on the shop's clock", () => {
  const at = (instant: string, total = 100) => sale(instant, total, 0, [{ method: 'efectivo', amount: total }]);
  const edges: Record<string, Doc> = {
    // 23:59:59.999 on 31 March in the shop is already 1 April in UTC (and in Tokyo).
    'sales/A': at('2025-04-01T02:59:59.999Z', 1),
    // 00:00 on 1 April in the shop.
    'sales/B': at('2025-04-01T03:00:00.000Z', 10),
    // 00:00 on 1 March in the shop, still 28 February in UTC.
    'sales/C': at('2025-03-01T03:00:00.000Z', 100),
    'sales/D': at('2025-03-01T02:59:59.999Z', 1000),
  };

  it.each([
    ['2025-03-31', 1, 23],
    ['2025-04-01', 10, 0],
    ['2025-03-01', 100, 0],
    ['2025-02-28', 1000, 23],
    ['2025-03', 101, 0],
    ['2025-04', 10, 0],
    ['2025-02', 1000, 23],
  ])('%s sells %d, best at %i h', (prefix, revenue, hour) => {
    for (const f of [periodFigures(recordsOf(edges), prefix), new DayIndex(copyOf(edges)).figures(prefix)]) {
      expect(f.revenue).toBe(revenue);
      expect(f.bestHour).toBe(hour);
    }
  });

  it('follows the shop when it observes summer time', () => {
    setShopZone({ base: 60, changes: [[Date.UTC(2025, 2, 30, 1), 120]] });
    const docs = { 'sales/A': at('2025-03-30T22:30:00.000Z'), 'sales/B': at('2025-03-29T23:30:00.000Z') };
    // 00:30 on 31 March (summer time) and 00:30 on 30 March (winter time).
    expect(dayOfInstant('2025-03-30T22:30:00.000Z')).toBe('2025-03-31');
    expect(Object.keys(new DayIndex(copyOf(docs)).figures('2025-03').byDay)).toEqual(['2025-03-31', '2025-03-30']);
  });
});

describe('edge cases of the figures', () => {
  it('a purchase bought on the 3rd and paid in cash on the 10th', () => {
    const docs = { 'purchases/m1': { amount: 5000, date: '2025-03-03', paid: true, paidDate: '2025-03-10', paidMethod: 'efectivo' } };
    const f = (p: string) => periodFigures(recordsOf(docs), p);
    expect([f('2025-03-03').buyTotal, f('2025-03-03').cashPurchases, f('2025-03-10').buyTotal, f('2025-03-10').cashPurchases]).toEqual([5000, 0, 0, 5000]);
  });

  it('an order\'s delivery fee, marked or stored before its mark, is not among the best sellers', () => {
    const fee = (refId: string | null) => ({ name: 'Envío a domicilio', qty: 1, price: 3000, cost: 0, kind: 'manual', refId, components: [] });
    const docs = {
      'sales/V-1': sale('2025-03-05T13:00:00.000Z', 3100, 0, [], { items: [line('Pan', 1, 100, 0), fee('envio')] }),
      'sales/V-2': sale('2025-03-05T14:00:00.000Z', 3000, 0, [], { items: [fee(null)] }),
    };
    for (const f of [periodFigures(recordsOf(docs), '2025-03'), new DayIndex(copyOf(docs)).figures('2025-03')]) {
      expect(f.top.map((t) => t.name)).toEqual(['Pan']);
      expect(f.revenue).toBe(6100);
    }
  });

  it('two products with the same revenue keep the order first met going through the sales newest first', () => {
    const docs = {
      'sales/V-1': sale('2025-03-05T13:00:00.000Z', 300, 0, [], { items: [line('Pan', 1, 100, 0), line('Leche', 1, 200, 0)] }),
      'sales/V-2': sale('2025-03-06T13:00:00.000Z', 300, 0, [], { items: [line('Leche', 1, 100, 0), line('Pan', 1, 200, 0)] }),
      'sales/V-3': sale('2025-03-04T13:00:00.000Z', 50, 0, [], { items: [line('Agua', 1, 50, 0)] }),
    };
    for (const f of [periodFigures(recordsOf(docs), '2025-03'), new DayIndex(copyOf(docs)).figures('2025-03')]) {
      expect(f.top.map((t) => t.name)).toEqual(['Leche', 'Pan', 'Agua']);
      // The most recent of equal days.
      expect(f.bestDay).toEqual({ day: '2025-03-06', total: 300 });
    }
  });

  it('a stored empty payment list is one part of the sale’s method', () => {
    const docs = { 'sales/V-1': sale('2025-03-05T13:00:00.000Z', 700, 0, [], { method: 'qr' }) };
    expect(periodFigures(recordsOf(docs), '2025-03-05').byMethod).toEqual({ qr: 700 });
  });
});

// The figures as the period's records give them, walked one by one: the test's
// own reading of the rules, to hold the running totals to.
function walked(records: FigureRecords, prefix: string) {
  const inPeriod = (day: unknown) => typeof day === 'string' && day !== '' && day.startsWith(prefix);
  const sales = records.sales
    .filter((s) => !s.voided && inPeriod(dayOfInstant(s.at)))
    .sort((a, b) => (a.at !== b.at ? (a.at > b.at ? -1 : 1) : a.id < b.id ? -1 : 1));
  const byMethod: Record<string, number> = {};
  const byDay: Record<string, number> = {};
  const products = new Map<string, { qty: number; revenue: number }>();
  for (const s of sales) {
    for (const p of s.payments) byMethod[p.method] = (byMethod[p.method] ?? 0) + p.amount;
    const day = dayOfInstant(s.at);
    byDay[day] = (byDay[day] ?? 0) + s.total;
    for (const l of s.items) {
      const e = products.get(l.name) ?? { qty: 0, revenue: 0 };
      e.qty += l.qty;
      e.revenue += l.price * l.qty;
      products.set(l.name, e);
    }
  }
  const sum = (list: readonly { amount?: unknown }[]) => list.reduce((t, r) => t + Number(r.amount ?? 0), 0);
  const expenses = records.expenses.filter((e) => inPeriod(e.date));
  const payments = records.accountMoves.filter((m) => inPeriod(m.date) && m.type === 'pago');
  const cash = (m: unknown) => !m || m === 'efectivo';
  return {
    ids: sales.map((s) => s.id),
    count: sales.length,
    revenue: sales.reduce((t, s) => t + s.total, 0),
    cogs: sales.reduce((t, s) => t + s.cost, 0),
    byMethod,
    byDay,
    top: [...products].map(([name, p]) => ({ name, ...p })).sort((a, b) => b.revenue - a.revenue).slice(0, 5),
    expTotal: sum(expenses),
    cashExpenses: sum(expenses.filter((e) => cash(e.method))),
    ownCost: sum(records.withdrawals.filter((w) => inPeriod(w.date) && w.kind === 'mercaderia')),
    drawn: sum(records.withdrawals.filter((w) => inPeriod(w.date) && w.kind === 'dinero')),
    paidTotal: sum(payments),
    cashPaid: sum(payments.filter((m) => cash(m.method))),
    buyTotal: sum(records.purchases.filter((p) => inPeriod(p.date))),
    cashPurchases: sum(records.purchases.filter((p) => p.paid === true && inPeriod(p.paidDate || p.date) && cash(p.paidMethod))),
    owedSuppliers: sum(records.purchases.filter((p) => p.paid !== true)),
  };
}

function asWalked(f: PeriodFigures) {
  return {
    ids: f.sales.map((s) => s.id),
    count: f.count,
    revenue: f.revenue,
    cogs: f.cogs,
    byMethod: f.byMethod,
    byDay: f.byDay,
    top: f.top,
    expTotal: f.expTotal,
    cashExpenses: f.cashExpenses,
    ownCost: f.ownCost,
    drawn: f.drawn,
    paidTotal: f.paidTotal,
    cashPaid: f.cashPaid,
    buyTotal: f.buyTotal,
    cashPurchases: f.cashPurchases,
    owedSuppliers: f.owedSuppliers,
  };
}

describe('the running totals follow every change of the copy', () => {
  it('sales, voids, edits and deletions over two months give the figures of a walk through the records', () => {
    let seed = 7;
    const rnd = () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    const int = (n: number) => Math.floor(rnd() * n);
    const pick = <T>(list: readonly T[]) => list[int(list.length)] as T;
    const instant = () => new Date(Date.UTC(2025, 1, 20) + int(40 * 86_400_000)).toISOString();
    const day = () => dayOfInstant(instant());
    const names = ['Yerba', 'Pan', 'Leche', 'Agua', 'Fideos', 'Arroz', 'Café'];
    const methods = ['efectivo', 'transferencia', 'qr', 'cuenta', ''];
    const newDoc = (collection: string): Doc => {
      if (collection === 'sales') {
        const items = Array.from({ length: 1 + int(3) }, () => line(pick(names), 1 + int(3), 100 * (1 + int(20)), 50 * int(20)));
        const total = items.reduce((t, l) => t + l.price * l.qty, 0);
        const split = int(total);
        return sale(instant(), total, int(total), [
          { method: pick(methods), amount: split },
          { method: pick(methods), amount: total - split },
        ], { items, userName: pick(['Marta', 'Lucas']), ...(rnd() < 0.1 ? { voided: true } : {}) });
      }
      if (collection === 'expenses') return { date: day(), amount: 100 * int(50), method: pick(methods), category: pick(['Luz', 'Agua']), at: instant() };
      if (collection === 'withdrawals') return { date: day(), amount: 100 * int(50), kind: pick(['mercaderia', 'dinero', 'otro']), at: instant() };
      if (collection === 'accountMoves') return { date: day(), amount: 100 * int(50), type: pick(['pago', 'venta']), method: pick(methods), at: instant() };
      const paid = rnd() < 0.6;
      return { date: day(), amount: 100 * int(50), paid, paidDate: paid && rnd() < 0.5 ? day() : '', paidMethod: paid ? pick(methods) : '', at: instant() };
    };
    const collections = ['sales', 'sales', 'sales', 'expenses', 'withdrawals', 'accountMoves', 'purchases'];
    const copy = new LocalCopy();
    const docs = new Map<string, Doc>();
    for (let i = 0; i < 300; i++) {
      const c = pick(collections);
      docs.set(`${c}/${c[0]}${i}`, newDoc(c));
    }
    copy.replace(Object.fromEntries(docs) as Record<string, JsonValue>);
    const index = new DayIndex(copy);
    const periods = ['2025-02', '2025-03', '2025-03-01', '2025-02-28'];
    let next = 300;
    for (let round = 0; round < 25; round++) {
      // Ask first, so that later changes meet kept totals.
      for (const p of periods) index.figures(p);
      for (let k = 0; k < 5; k++) {
        const paths = [...docs.keys()];
        const r = rnd();
        if (r < 0.4) {
          const c = pick(collections);
          const path = `${c}/${c[0]}${next++}`;
          docs.set(path, newDoc(c));
          copy.set(path, docs.get(path) as JsonValue);
        } else if (r < 0.6) {
          const path = pick(paths);
          docs.delete(path);
          copy.delete(path);
        } else if (r < 0.8) {
          const path = pick(paths);
          const changed = { ...(docs.get(path) as Doc), voided: true, paid: true, paidDate: day(), date: day() };
          docs.set(path, changed);
          copy.set(path, changed as JsonValue);
        } else {
          const path = pick(paths);
          const changed = newDoc(path.slice(0, path.indexOf('/')));
          docs.set(path, changed);
          copy.set(path, changed as JsonValue);
        }
      }
      const records = recordsOf(Object.fromEntries(docs));
      for (const p of periods) expect(asWalked(index.figures(p)), `${p}, round ${round}`).toEqual(walked(records, p));
    }
  }, 30_000);

  it('a new sale is added to its kept day; a change of the copy made from scratch is filed again', () => {
    const copy = copyOf(DAY);
    const index = new DayIndex(copy);
    const before = index.figures('2025-03');
    copy.set('sales/V-9', sale('2025-03-05T20:00:00.000Z', 700, 100, [{ method: 'qr', amount: 700 }]) as JsonValue);
    const after = index.figures('2025-03');
    expect(after).not.toBe(before);
    expect([after.count, after.revenue, after.byMethod.qr, after.sales[0]?.id]).toEqual([4, 5200, 700, 'V-9']);
    expect(index.figures('2025-03')).toBe(after); // nothing changed: the same figures
    copy.replace({});
    expect(index.figures('2025-03').count).toBe(0);
  });
});

describe('periods the device does not hold', () => {
  it('come through the source and give the same figures as held ones', async () => {
    const copy = copyOf({ 'purchases/m2': DAY['purchases/m2'] as Doc });
    const asked: string[] = [];
    const held = new DayIndex(copyOf(DAY));
    const source: PeriodSource = {
      holds: (from) => from >= '2025-03-10',
      records: (from, to) => {
        asked.push(`${from}..${to}`);
        return Promise.resolve(held.records(from, to));
      },
    };
    const periods = new Periods(copy, { source });
    expect(periods.figures('2025-03')).toBeUndefined();
    expect(periods.figures('2025-03-12')).toBeDefined();
    const f = await periods.load('2025-03');
    expect(asked).toEqual(['2025-03-01..2025-03-31']);
    expect(sums(f)).toEqual(sums(held.figures('2025-03')));
    const records = await periods.records('2025-03-05', '2025-03-05');
    expect(records.sales.map((s) => s.id)).toEqual(['V-4', 'V-3', 'V-2', 'V-1']); // voided ones too
  });

  it('a change of the copy is told to subscribers once, after the turn that made it', async () => {
    const copy = copyOf(DAY);
    const runs: (() => void)[] = [];
    const periods = new Periods(copy, { listen: (run) => (runs.push(run), () => {}) });
    let told = 0;
    periods.subscribe(() => told++);
    // Each change of the copy runs the listeners; the screens hear of it in a microtask.
    const run = async () => {
      runs.forEach((r) => r());
      await Promise.resolve();
    };
    await run();
    expect(told).toBe(1);
    expect(periods.figures('2025-03-05')?.count).toBe(3);
    await run(); // nothing new
    copy.set('products/p1', { name: 'Yerba' });
    await run(); // not a record of the figures
    expect(told).toBe(1);
    copy.set('sales/V-9', sale('2025-03-05T20:00:00.000Z', 700, 100, [{ method: 'qr', amount: 700 }]) as JsonValue);
    const version = periods.getVersion();
    runs.forEach((r) => r());
    expect(periods.getVersion()).toBeGreaterThan(version); // what screens read is new at once
    expect(told).toBe(1);
    copy.set('expenses/late', { date: '2025-03-05', amount: 10, category: 'Varios' });
    runs.forEach((r) => r()); // a second change in the same turn
    await Promise.resolve();
    expect(told).toBe(2);
    expect(periods.figures('2025-03-05')?.count).toBe(4);
  });
});

describe('a past period fetched from the PC', () => {
  it('is fetched again only when a change touches its months, and its figures follow what is owed without a new fetch', async () => {
    const copy = copyOf({});
    const runs: (() => void)[] = [];
    const held = new DayIndex(copyOf(DAY));
    const asked: string[] = [];
    let changed: (() => void) | undefined;
    const source: PeriodSource = {
      holds: (from) => from >= '2025-04-01',
      records: () => Promise.reject(new Error('not used: the source keeps what it opens')),
      open: (from, to, onChange) => {
        asked.push(`${from}..${to}`);
        changed = onChange;
        return { records: Promise.resolve(held.records(from, to)), stop: () => asked.push('stop') };
      },
    };
    const periods = new Periods(copy, { source, listen: (run) => (runs.push(run), () => {}) });
    const run = () => runs.forEach((r) => r());
    let told = 0;
    periods.subscribe(() => told++);

    const march = await periods.load('2025-03');
    expect(march.count).toBe(3);
    copy.set('sales/V-new', sale('2025-04-02T15:00:00.000Z', 500, 100, [{ method: 'efectivo', amount: 500 }]) as JsonValue);
    run(); // a sale of April: March is kept
    expect(await periods.load('2025-03')).toBe(march);
    expect(asked).toEqual(['2025-03-01..2025-03-31']);

    copy.set('purchases/owed', { date: '2025-04-02', amount: 900, paid: false });
    run(); // what is owed changed: the same records, figures made again
    const owedNow = await periods.load('2025-03');
    expect(owedNow.owedSuppliers).toBe(march.owedSuppliers + 900);
    expect(asked).toEqual(['2025-03-01..2025-03-31']);

    copy.set('accountMoves/p1', { date: '2025-03-07', type: 'pago', amount: 100, customerId: 'c1' });
    run(); // an account move of March, which the device holds whole
    await periods.load('2025-03');
    expect(asked).toEqual(['2025-03-01..2025-03-31', 'stop', '2025-03-01..2025-03-31']);

    const before = told;
    changed?.(); // one of March's records changed on the PC
    await Promise.resolve();
    expect(told).toBe(before + 1);
    await periods.load('2025-03');
    expect(asked.slice(-2)).toEqual(['stop', '2025-03-01..2025-03-31']);
  });
});

describe('the whole history, not the session window', () => {
  // Every instant and day of the records moved back by whole days.
  function movedBack(docs: Record<string, Doc>, days: number, suffix: string): Record<string, Doc> {
    const back = (v: JsonValue): JsonValue => {
      if (typeof v !== 'string') return v;
      if (/^\d{4}-\d{2}-\d{2}T/.test(v)) return new Date(Date.parse(v) - days * 86_400_000).toISOString();
      if (/^\d{4}-\d{2}-\d{2}$/.test(v)) return new Date(Date.parse(`${v}T12:00:00Z`) - days * 86_400_000).toISOString().slice(0, 10);
      return v;
    };
    const out: Record<string, Doc> = {};
    for (const [path, doc] of Object.entries(docs)) {
      out[path + suffix] = Object.fromEntries(Object.entries(doc).map(([k, v]) => [k, back(v)]));
    }
    return out;
  }

  it('a day older than the newest 5000 sales gives the same figures as a recent one', async () => {
    const busy: Record<string, Doc> = {};
    for (let i = 0; i < 5000; i++) {
      busy[`sales/B-${i}`] = sale(new Date(Date.UTC(2025, 2, 14, 3) + i * 1000).toISOString(), 100, 50, [{ method: 'efectivo', amount: 100 }]);
    }
    const old = movedBack(DAY, 28, '-old');
    const { session } = await testSession({ ...busy, ...DAY, ...old, 'purchases/m2': DAY['purchases/m2'] as Doc });
    const { data, periods } = session.getSnapshot();
    expect(data.allSales).toHaveLength(5000);
    expect(data.allSales.some((s) => s.id.endsWith('-old'))).toBe(false);
    const recent = periods.figures('2025-03-05') as PeriodFigures;
    const older = periods.figures('2025-02-05') as PeriodFigures;
    expect(recent.count).toBe(3);
    expect({ ...sums(older), top: older.top, bySeller: older.bySeller }).toEqual({ ...sums(recent), top: recent.top, bySeller: recent.bySeller });
    expect(older.sales.map((s) => s.id)).toEqual(['V-3-old', 'V-2-old', 'V-1-old']);
  });
});

describe('closing records', () => {
  it('the cash closing of the day keeps its figures, the fund, the count and the difference', () => {
    const day = periodFigures(recordsOf(DAY), '2025-03-05');
    expect(cashClosingFigures(day, { opening: 10000, counted: 6000, blind: true })).toEqual({
      sales: 4500,
      tickets: 3,
      byMethod: { transferencia: 2500, efectivo: 1800, cuenta: 200 },
      cogs: 2600,
      gross: 1900,
      expTotal: 4500,
      cashExpenses: 3000,
      ownCost: 400,
      drawn: 2000,
      net: -3000,
      cashSales: 1800,
      cashNet: -3900,
      fiado: 200,
      cashPaid: 500,
      opening: 10000,
      cashFinal: 6100,
      counted: 6000,
      diff: -100,
      blind: true,
    });
    expect(cashClosingFigures(day, { opening: 0, counted: null, blind: false })).toMatchObject({ cashFinal: -3900, counted: null, diff: null });
    // A closing is outdated once the day's cash or its tickets move after it, not before.
    const stored = cashClosingFigures(day, { opening: 0, counted: 0, blind: false });
    expect(closingOutdated(stored, day)).toBe(false);
    expect(closingOutdated(stored, { ...day, cashNet: day.cashNet + 500 })).toBe(true);
    expect(closingOutdated(stored, { ...day, count: day.count + 1 })).toBe(true);
    expect(monthClosingFigures(periodFigures(recordsOf(DAY), '2025-03'))).toEqual({
      revenue: 4500,
      cogs: 2600,
      gross: 1900,
      expTotal: 4500,
      ownCost: 400,
      net: -3000,
      count: 3,
    });
  });
});

describe('the session keeps the figures live', () => {
  it('a sale from another device changes the day and the month at once, and tells the screens', async () => {
    const { server, session } = await testSession(DAY);
    const { periods } = session.getSnapshot();
    expect(periods.figures('2025-03')?.revenue).toBe(4500);
    let told = 0;
    periods.subscribe(() => told++);
    server.push({ op: 'set', path: 'sales/V-9', data: sale('2025-03-05T20:00:00.000Z', 700, 100, [{ method: 'qr', amount: 700 }]) });
    await settle();
    expect(told).toBeGreaterThan(0);
    expect([periods.figures('2025-03-05')?.revenue, periods.figures('2025-03')?.byMethod.qr]).toEqual([5200, 700]);
    server.push({ op: 'update', path: 'sales/V-9', data: { voided: true } });
    await settle();
    expect(periods.figures('2025-03')?.revenue).toBe(4500);
  });
});
