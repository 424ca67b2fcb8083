import { describe, expect, it } from 'vitest';
import { periodFigures } from '../../reports/figures';
import { money } from '../../session/format';
import { normProduct, normSale } from '../../session/records/normalize';
import type { CustomerRecord, Order, WithId } from '../../session/records/types';
import { homeView, type HomeInputs } from './homeView';

process.env.TZ = 'America/Argentina/Buenos_Aires';
const $ = money;
const NOW = new Date('2025-03-14T15:00:00.000Z'); // 12:00 in the shop
const TODAY = '2025-03-14';

const sale = (id: string, userId: string, total: number, cost: number, extra: Record<string, unknown> = {}) =>
  normSale(id, { at: '2025-03-14T14:00:00.000Z', userId, userName: userId, total, cost, method: 'efectivo', ...extra });

// Ana (an employee) sold two tickets of 1000; Marta sold 5000 split 3000 cash and 2000 QR; a voided sale counts nowhere.
const SALES = [
  sale('v1', 'dev-ana', 1000, 600),
  sale('v2', 'dev-ana', 1000, 500, { method: 'qr' }),
  sale('v3', 'owner-pc', 5000, 3000, { payments: [{ method: 'efectivo', amount: 3000 }, { method: 'qr', amount: 2000 }], method: 'dividido' }),
  sale('v4', 'owner-pc', 9999, 1, { voided: true }),
  normSale('v5', { at: '2025-03-13T14:00:00.000Z', userId: 'owner-pc', total: 700, cost: 100, method: 'efectivo' }),
];

const PRODUCTS = [
  normProduct('p1', { name: 'Yogur', stock: 0, minStock: 0, expiry: '2025-03-15' }), // no stock: not expiring
  normProduct('p2', { name: 'Leche', stock: 3, minStock: 1, expiry: '2025-03-13' }), // expired yesterday
  normProduct('p3', { name: 'Pan', stock: 4, minStock: 4 }), // at its minimum: restock
  normProduct('p4', { name: 'Café', stock: 10, minStock: 2, expiry: '2025-04-30' }),
];

const figures = periodFigures({ sales: SALES, expenses: [], withdrawals: [], accountMoves: [], purchases: [] }, TODAY);

function inputs(over: Partial<HomeInputs> = {}): HomeInputs {
  return { isAdmin: true, uid: 'owner-pc', figures, products: PRODUCTS, customers: [], totalDebt: 0, orders: [], now: NOW, ...over };
}

const cards = (view: ReturnType<typeof homeView>) => view.cards.map((c) => [c.label, c.value, c.sub ?? '']);

describe('the home page’s figures', () => {
  it.each([
    {
      who: 'an administrator sees the whole shop',
      input: inputs(),
      cards: [
        ['Ventas de hoy', $(7000), '3 tickets'],
        ['Ganancia estimada', $(2900), ''],
        ['Stock bajo', '2', 'productos'],
        ['Por vencer (≤15 d)', '1', 'productos'],
      ],
      methods: [
        ['efectivo', 4000],
        ['qr', 3000],
      ],
    },
    {
      who: 'an employee sees their own two tickets, the average in place of the profit',
      input: inputs({ isAdmin: false, uid: 'dev-ana' }),
      cards: [
        ['Ventas de hoy', $(2000), '2 tickets'],
        ['Ticket promedio', $(1000), ''],
        ['Stock bajo', '2', 'productos'],
        ['Por vencer (≤15 d)', '1', 'productos'],
      ],
      methods: [
        ['efectivo', 1000],
        ['qr', 1000],
      ],
    },
    {
      who: 'an employee who sold nothing sees zeros and no takings',
      input: inputs({ isAdmin: false, uid: 'dev-luis' }),
      cards: [
        ['Ventas de hoy', $(0), '0 tickets'],
        ['Ticket promedio', $(0), ''],
        ['Stock bajo', '2', 'productos'],
        ['Por vencer (≤15 d)', '1', 'productos'],
      ],
      methods: [],
    },
  ])('$who', ({ input, cards: expected, methods }) => {
    const view = homeView(input);
    expect(cards(view)).toEqual(expected);
    expect(view.byMethod.map(([m, a]) => [m, a])).toEqual(expect.arrayContaining(methods));
    expect(view.byMethod).toHaveLength(methods.length);
    // The goal bar always counts the whole shop's day.
    expect(view.shopRevenue).toBe(7000);
  });

  it('adds the debt card for administrators only and the orders card for anyone with a pending order', () => {
    const customers = [{ id: 'c1', debt: 1500 }, { id: 'c2', debt: 0 }, { id: 'c3', debt: 200 }] as CustomerRecord[];
    const orders = [
      { id: 'o1', status: 'pendiente', total: 1200 },
      { id: 'o2', status: 'entregado', total: 999 },
      { id: 'o3', status: 'pendiente', total: 800 },
    ] as WithId<Order>[];
    const admin = homeView(inputs({ customers, totalDebt: 1700, orders }));
    expect(cards(admin).slice(4)).toEqual([
      ['Fiado en la calle', $(1700), '2 cliente(s)'],
      ['Pedidos pendientes', '2', $(2000)],
    ]);
    const employee = homeView(inputs({ isAdmin: false, uid: 'dev-ana', customers, totalDebt: 1700, orders }));
    expect(cards(employee).slice(4)).toEqual([['Pedidos pendientes', '2', $(2000)]]);
  });

  it('lists what to restock in the catalog’s order and what expires soonest first, stock only', () => {
    const view = homeView(inputs());
    expect(view.lowStock.map((p) => p.name)).toEqual(['Yogur', 'Pan']);
    expect(view.expiring.map((p) => p.name)).toEqual(['Leche']);
  });

  it('shows the first cards with no figures yet', () => {
    expect(cards(homeView(inputs({ figures: null }))).slice(0, 2)).toEqual([
      ['Ventas de hoy', $(0), '0 tickets'],
      ['Ganancia estimada', $(0), ''],
    ]);
  });
});
