import { describe, expect, it } from 'vitest';
import { normProduct } from '../records/normalize';
import { expiryAfterIntake, planIntake } from './stockIn';
import { stockCorrection, undoChanges } from './movementEdits';
import { NOW, STAMP, testShop } from './testShop';

process.env.TZ = 'America/Argentina/Buenos_Aires';

describe('intake rules', () => {
  it.each([
    ['no expiry given keeps it', 4, '2025-05-01', '', '2025-05-01'],
    ['an older lot on hand keeps its expiry', 4, '2025-05-01', '2025-06-01', '2025-05-01'],
    ['no stock on hand: the new lot decides', 0, '2025-05-01', '2025-06-01', '2025-06-01'],
    ['a newer lot on hand gives way', 4, '2025-07-01', '2025-06-01', '2025-06-01'],
    ['no expiry on hand', 4, '', '2025-06-01', '2025-06-01'],
  ])('%s', (_case, stock, expiry, given, result) => {
    expect(expiryAfterIntake({ stock, expiry }, given)).toBe(result);
  });

  const p = (doc: Record<string, unknown>) => normProduct('p1', { name: 'Yerba', stock: 4, cost: 1000, price: 1500, ...doc });

  it.each([
    ['plain intake', {}, { qty: 10 }, { cost: 1000 }, { stock: 10 }, 0, 'Ingreso de mercadería', 10000],
    ['new cost', {}, { qty: 10, cost: 1200 }, { cost: 1200 }, { stock: 10 }, 0, 'Ingreso de mercadería', 12000],
    [
      'promotion with a price',
      {},
      { qty: 10, promo: { qty: 20, price: 1100 } },
      { promoEnded: false, promoOn: true, regularPrice: 1500, price: 1100 },
      { stock: 10, promoQty: 10 },
      10,
      'Ingreso de mercadería · 10 en promoción',
      10000,
    ],
    [
      'promotion already running keeps its regular price',
      { promoQty: 3, regularPrice: 1500, price: 1100, promoEnded: true },
      { qty: 5, promo: { qty: 5, price: 1000 } },
      { promoEnded: false, promoOn: true, regularPrice: 1500, price: 1000 },
      { stock: 5, promoQty: 5 },
      5,
      'Ingreso de mercadería · 5 en promoción',
      5000,
    ],
    ['new price without promotion', {}, { qty: 1, price: 1800 }, { price: 1800 }, { stock: 1 }, 0, 'Ingreso de mercadería', 1000],
    [
      'a pack of 12 for 9000, 2 packs',
      {},
      { qty: 24, cost: 750, pack: { total: 9000.4, units: 12, bultos: 2 } },
      { cost: 750 },
      { stock: 24 },
      0,
      'Ingreso de mercadería · bulto $9000 ÷ 12 u.',
      18001,
    ],
    ['payment amount given', {}, { qty: 2, payment: { method: 'transferencia', amount: '2500' } }, {}, { stock: 2 }, 0, 'Ingreso de mercadería', 2500],
  ])('%s', (_case, stored, args, changes, amounts, promoUnits, reason, amount) => {
    const plan = planIntake(p(stored), { productId: 'p1', ...args });
    expect(plan.changes).toMatchObject(changes);
    expect(plan.changes).not.toHaveProperty('stock');
    expect(plan.amounts).toEqual(amounts);
    expect([plan.promoUnits, plan.reason, plan.amount]).toEqual([promoUnits, reason, amount]);
  });

  it('a promotion price wins over the new price', () => {
    expect(planIntake(p({}), { productId: 'p1', qty: 1, price: 1800, promo: { qty: 1, price: 1200 } }).changes.price).toBe(1200);
  });

  it.each([
    ['intake', { cost: 1200 }, { type: 'entrada', qty: 4, unitCost: 1200, prevCost: 1000, promoQty: 2 }, { stock: -4, promoQty: -2 }, { cost: 1000 }],
    ['intake whose cost changed again later', { cost: 1300 }, { type: 'entrada', qty: 4, unitCost: 1200, prevCost: 1000, promoQty: 0 }, { stock: -4 }, {}],
    ['intake without promotion units or earlier cost', { cost: 5 }, { type: 'entrada', qty: 4, unitCost: 1, prevCost: null, promoQty: null }, { stock: -4 }, {}],
    ['write-off', { cost: 5 }, { type: 'baja', qty: 4, unitCost: 5, prevCost: null, promoQty: null }, { stock: 4 }, {}],
  ] as const)('undoing an %s', (_case, product, movement, amounts, fields) => {
    expect(undoChanges(product, movement)).toEqual({ amounts, fields });
  });

  it.each([
    ['entrada', 4, 6, 2],
    ['entrada', 4, 2, -2],
    ['baja', 2, 5, -3],
    ['baja', 5, 2, 3],
  ] as const)('correcting a %s from %i to %i adds %i to the stock', (type, old, next, amount) => {
    expect(stockCorrection(type, old, next)).toBe(amount);
  });
});

describe('stock actions', () => {
  const shop = { 'products/p1': { name: 'Yerba', stock: 4, cost: 1000, price: 1500, expiry: '2025-05-01' } };

  it('stockIn owed to the supplier writes the product, the movement, an unpaid purchase and the log', async () => {
    const { act, done, writes, doc, docsIn, audit } = await testShop(shop);
    act.stockIn({
      productId: 'p1',
      qty: 10,
      cost: 2400,
      supplier: 'Distribuidora Sur',
      expiry: '2025-06-01',
      payment: { method: 'cuenta_proveedor', amount: 24000 },
    });
    await done();
    expect(writes()).toEqual(['update products/p1', 'add products/p1', 'set movements/*', 'set purchases/*', 'set audit/*']);
    expect(doc('products/p1')).toMatchObject({ stock: 14, cost: 2400, expiry: '2025-05-01' });
    const [movement] = docsIn('movements');
    expect(movement).toEqual({
      at: NOW,
      type: 'entrada',
      productId: 'p1',
      productName: 'Yerba',
      qty: 10,
      unitCost: 2400,
      supplier: 'Distribuidora Sur',
      reason: 'Ingreso de mercadería',
      prevCost: 1000,
      promoQty: 0,
      ...STAMP,
    });
    const [purchase] = docsIn('purchases');
    expect(purchase).toMatchObject({
      productId: 'p1',
      qty: 10,
      unitCost: 2400,
      amount: 24000,
      supplier: 'Distribuidora Sur',
      method: 'cuenta_proveedor',
      paid: false,
      paidDate: '',
      paidMethod: '',
      date: '2025-03-14',
      time: '12:00',
      ...STAMP,
    });
    expect(audit()).toEqual(['ingreso_stock: Yerba +10 · Distribuidora Sur · a pagar al proveedor $24000']);
  });

  it('stockIn without payment records a paid cash purchase; with "ninguno" none', async () => {
    const { act, done, docsIn, audit } = await testShop(shop);
    act.stockIn({ productId: 'p1', qty: 2 });
    act.stockIn({ productId: 'p1', qty: 1, promo: { qty: 1 }, payment: { method: 'ninguno' } });
    act.stockIn({ productId: 'gone', qty: 1 });
    await done();
    expect(docsIn('purchases')).toEqual([
      expect.objectContaining({ amount: 2000, method: 'efectivo', paid: true, paidDate: '2025-03-14', paidMethod: 'efectivo' }),
    ]);
    expect(audit()).toEqual(['ingreso_stock: Yerba +2 · pagado $2000 (efectivo)', 'ingreso_stock: Yerba +1 (promo 1)']);
  });

  it('stockOut takes no more than the stock and logs the reason', async () => {
    const { act, done, writes, doc, docsIn, audit } = await testShop(shop);
    act.stockOut({ productId: 'p1', qty: 6, reason: 'Rotura', note: 'se cayó' });
    await done();
    expect(writes()).toEqual(['add products/p1', 'set movements/*', 'set audit/*']);
    expect(doc('products/p1')).toMatchObject({ stock: 0 });
    expect(docsIn('movements')[0]).toMatchObject({ type: 'baja', qty: 4, unitCost: 1000, supplier: '', reason: 'Rotura: se cayó' });
    expect(audit()).toEqual(['baja_stock: Yerba \u22124 (Rotura)']);
  });

  it('deleteMovement undoes an intake, deletes its purchase and the movement', async () => {
    const { act, done, writes, doc, audit } = await testShop({
      'products/p1': { name: 'Yerba', stock: 14, cost: 2400 },
      'movements/m1': { type: 'entrada', productId: 'p1', productName: 'Yerba', qty: 10, unitCost: 2400, prevCost: 1000, promoQty: 0 },
      'purchases/m1': { amount: 24000 },
      'movements/m2': { type: 'autoconsumo', productId: 'p1', qty: 1 },
    });
    act.deleteMovement('m2');
    act.deleteMovement('m1');
    await done();
    expect(writes()).toEqual(['add products/p1', 'update products/p1', 'delete purchases/m1', 'delete movements/m1', 'set audit/*']);
    expect(doc('products/p1')).toMatchObject({ stock: 4, cost: 1000 });
    expect(audit()).toEqual(['movimiento_eliminado: entrada Yerba 10']);
  });

  it('editMovementQty corrects a write-off from 2 to 5 and an intake with its purchase', async () => {
    const { act, done, writes, doc, audit } = await testShop({
      'products/p1': { name: 'Yerba', stock: 10 },
      'movements/b1': { type: 'baja', productId: 'p1', productName: 'Yerba', qty: 2 },
      'movements/e1': { type: 'entrada', productId: 'p1', productName: 'Yerba', qty: 3 },
      'purchases/e1': { qty: 3, amount: 1000 },
    });
    act.editMovementQty('b1', '5.7');
    act.editMovementQty('e1', 4);
    act.editMovementQty('e1', 0);
    act.editMovementQty('b1', 'x');
    await done();
    expect(writes()).toEqual([
      'add products/p1',
      'update movements/b1',
      'set audit/*',
      'add products/p1',
      'update movements/e1',
      'update purchases/e1',
      'set audit/*',
    ]);
    expect(doc('products/p1')).toMatchObject({ stock: 8 });
    expect(doc('movements/b1')).toMatchObject({ qty: 5, editedAt: NOW });
    expect(doc('purchases/e1')).toMatchObject({ qty: 4, amount: 1333, editedAt: NOW });
    expect(audit()).toEqual(['movimiento_editado: baja Yerba: 2 → 5', 'movimiento_editado: entrada Yerba: 3 → 4']);
  });
});
