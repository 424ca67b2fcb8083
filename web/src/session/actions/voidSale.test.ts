import { describe, expect, it } from 'vitest';
import { normSale } from '../records/normalize';
import { stockToGiveBack } from './voidSale';
import { NOW, testShop } from './testShop';

const line = (name: string, qty: number, kind: string, components?: { productId: string; qty: number }[]) => ({
  name,
  qty,
  price: 100,
  cost: 50,
  kind,
  ...(components ? { components } : {}),
});

describe('stock a voided sale gives back', () => {
  const byName = (names: Record<string, string>) => (lower: string) => names[lower];

  it.each([
    ['product line', [line('Yerba', 2, 'product', [{ productId: 'pA', qty: 1 }])], { pA: 2 }, 0],
    [
      'combo line of 2 with {A,1} and {B,2}',
      [line('🎁 Combo', 2, 'combo', [{ productId: 'pA', qty: 1 }, { productId: 'pB', qty: 2 }])],
      { pA: 2, pB: 4 },
      0,
    ],
    ['manual line', [line('Carga SUBE', 1, 'manual', [])], {}, 0],
    ['old manual line without components', [line('Carga SUBE', 1, 'manual')], {}, 0],
    ['old line found by its name, letter case aside', [line('YERBA', 3, 'product')], { pA: 3 }, 0],
    ['old line of a renamed product', [line('Yerba vieja', 1, 'product')], {}, 1],
    ['old line without kind', [{ name: 'yerba', qty: 1, price: 1 }], { pA: 1 }, 0],
  ])('%s', (_case, items, units, notRestored) => {
    const back = stockToGiveBack(normSale('V-1', { items }), byName({ yerba: 'pA' }));
    expect(Object.fromEntries(back.units)).toEqual(units);
    expect(back.notRestored).toBe(notRestored);
  });
});

describe('voidSale', () => {
  const sale = {
    at: NOW,
    total: 8500,
    items: [
      line('Yerba', 1, 'product', [{ productId: 'pA', qty: 1 }]),
      line('🎁 Combo', 2, 'combo', [{ productId: 'pA', qty: 1 }, { productId: 'pB', qty: 2 }]),
      line('Carga SUBE', 1, 'manual', []),
      line('Galletitas', 1, 'product'),
    ],
    payments: [{ method: 'cuenta', amount: 8500 }],
    customerId: 'c1',
    customerName: 'Rosa',
  };
  const shop = {
    'products/pA': { name: 'Yerba', stock: 1, promoQty: 2 },
    'products/pB': { name: 'Azúcar', stock: 0 },
    'sales/V-250314-AAA': sale,
    'accountMoves/V-250314-AAA': { customerId: 'c1', type: 'venta', amount: 8500 },
    'customers/c1': { name: 'Rosa' },
  };

  it('gives the stock back, deletes the charge, marks the sale and logs it; a second void changes nothing', async () => {
    const { act, done, writes, doc, audit, session } = await testShop(shop);
    expect(session.getSnapshot().data.customers[0]?.debt).toBe(8500);
    act.voidSale('V-250314-AAA', 'Se equivocó');
    await done();
    expect(writes()).toEqual([
      'add products/pA',
      'add products/pB',
      'delete accountMoves/V-250314-AAA',
      'update sales/V-250314-AAA',
      'set audit/*',
    ]);
    // Promotion units are not given back.
    expect(doc('products/pA')).toEqual({ name: 'Yerba', stock: 4, promoQty: 2 });
    expect(doc('products/pB')).toEqual({ name: 'Azúcar', stock: 4 });
    expect(doc('sales/V-250314-AAA')).toMatchObject({
      voided: true,
      voidedAt: NOW,
      voidedBy: 'Marta',
      voidReason: 'Se equivocó',
      stockNotRestored: 1,
    });
    expect(audit()).toEqual(['venta_anulada: V-250314-AAA · $8500 (1 artículo(s) sin devolver al stock)']);
    const data = session.getSnapshot().data;
    expect([data.sales.length, data.allSales.length, data.customers[0]?.debt]).toEqual([0, 1, 0]);

    act.voidSale('V-250314-AAA');
    act.voidSale('V-nope');
    await done();
    expect(writes()).toHaveLength(5);
  });

  it('deletes the charge of a sale on account even when the device holds it no longer', async () => {
    const { act, done, writes } = await testShop({ 'sales/V-2': { ...sale, items: [] }, 'customers/c1': { name: 'Rosa' } });
    act.voidSale('V-2');
    await done();
    expect(writes()).toEqual(['delete accountMoves/V-2', 'update sales/V-2', 'set audit/*']);
  });

  it('without a reason stores an empty one and skips products that are gone', async () => {
    const { act, done, writes, doc, audit } = await testShop({
      'sales/V-1': { total: 700, items: [line('Pan', 1, 'product', [{ productId: 'gone', qty: 1 }])] },
    });
    act.voidSale('V-1');
    await done();
    expect(writes()).toEqual(['update sales/V-1', 'set audit/*']);
    expect(doc('sales/V-1')).toMatchObject({ voidReason: '', stockNotRestored: 0 });
    expect(audit()).toEqual(['venta_anulada: V-1 · $700']);
  });
});
