import { describe, expect, it } from 'vitest';
import { addProduct, itemsText, orderList, orderSuggestions, orderTotal, pendingTotals, stockShortages } from './orderRules';

const item = (name: string, price: number, qty: unknown, productId: string | null = name.toLowerCase()) =>
  ({ productId, name, price, qty, cost: 0 }) as { productId: string | null; name: string; price: number; qty: number; cost: number };

describe('order totals', () => {
  it.each([
    ['1500 × 2 and 800 × 1 with delivery at 3000', [item('Yerba', 1500, 2), item('Azúcar', 800, 1)], true, 3000, 6800],
    ['the same picked up: the fee is left out', [item('Yerba', 1500, 2), item('Azúcar', 800, 1)], false, 3000, 3800],
    ['delivery with a fee of 0', [item('Pan', 900, 3)], true, 0, 2700],
    ['quantities below 1 count as 1, halves as whole units', [item('Pan', 900, 0), item('Leche', 1000, -3), item('Queso', 100, 2.4)], false, 0, 2100],
    ['no lines, delivery only', [], true, 3000, 3000],
  ])('%s', (_case, items, delivery, fee, total) => {
    expect(orderTotal(items, delivery, fee)).toBe(total);
  });

  it('the same product twice is one line of 2; another goes last with its current price and cost', () => {
    const yerba = { id: 'y', name: 'Yerba', price: 1500, cost: 1000 };
    let items = addProduct([], yerba);
    items = addProduct(items, { id: 'a', name: 'Azúcar', price: 800, cost: 500 });
    items = addProduct(items, yerba);
    expect(items).toEqual([
      { productId: 'y', name: 'Yerba', qty: 2, price: 1500, cost: 1000 },
      { productId: 'a', name: 'Azúcar', qty: 1, price: 800, cost: 500 },
    ]);
    expect(itemsText(items)).toBe('2× Yerba, 1× Azúcar');
  });
});

describe('product suggestions', () => {
  const catalog = Array.from({ length: 9 }, (_, i) => ({ id: `p${i}`, name: `Café ${i}`, barcode: `77900${i}`, internalCode: '', stock: i % 2 }));
  catalog.push({ id: 'q', name: 'Yerba', barcode: '123', internalCode: 'ÑA-7', stock: 0 });

  it.each([
    ['c', []],
    ['ca', ['p0', 'p1', 'p2', 'p3', 'p4', 'p5']],
    ['CAFE 3', ['p3']],
    ['7790', ['p0', 'p1', 'p2', 'p3', 'p4', 'p5']],
    ['na-7', ['q']],
    ['12', ['q']],
  ])('%j suggests %j', (query, ids) => {
    expect(orderSuggestions(catalog, query).map((p) => p.id)).toEqual(ids);
  });
});

describe('charging checks and the list', () => {
  it('names the lines whose product is gone or short, never a line without product', () => {
    const stock = new Map([
      ['yerba', { stock: 1 }],
      ['azúcar', { stock: 5 }],
    ]);
    const items = [item('Yerba', 1, 3), item('Azúcar', 1, 5), item('Fideos', 1, 1), item('Hielo', 1, 9, null)];
    expect(stockShortages(items, stock)).toEqual(['Yerba', 'Fideos']);
  });

  it('lists pending orders newest first (all of them on request) and sums what waits', () => {
    const orders = [
      { id: 'a', status: 'pendiente' as const, at: '2025-03-14T10:00:00.000Z', total: 1000 },
      { id: 'b', status: 'entregado' as const, at: '2025-03-14T12:00:00.000Z', total: 500 },
      { id: 'c', status: 'pendiente' as const, at: '2025-03-14T11:00:00.000Z', total: 2500 },
    ];
    expect(orderList(orders, false).map((o) => o.id)).toEqual(['c', 'a']);
    expect(orderList(orders, true).map((o) => o.id)).toEqual(['b', 'c', 'a']);
    expect(pendingTotals(orders)).toEqual({ count: 2, sum: 3500 });
  });
});
