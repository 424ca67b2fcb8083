import { describe, expect, it } from 'vitest';
import { buildSale, mainMethod, payParts, saleAmounts, stockNeed, type CartLine } from './checkout';
import { NOW, STAMP, testShop } from './testShop';

process.env.TZ = 'America/Argentina/Buenos_Aires';

const product = (id: string, name: string, qty: number, price = 1000, cost = 600): CartLine => ({
  key: id,
  kind: 'product',
  refId: id,
  name,
  price,
  cost,
  qty,
  components: [{ productId: id, qty: 1 }],
});
const combo: CartLine = {
  key: 'k2',
  kind: 'combo',
  refId: 'promo1',
  name: '🎁 Yerba + Azúcar',
  price: 3000,
  cost: 1800,
  qty: 2,
  components: [
    { productId: 'pA', qty: 1 },
    { productId: 'pB', qty: 2 },
  ],
};
const manual: CartLine = { key: 'k3', kind: 'manual', name: 'Carga SUBE', price: 500, cost: 0, qty: 1 };

describe('payment parts and the sale record', () => {
  it.each([
    ['cash only, 2000 handed over', { method: 'efectivo', received: 2000 }, 1500, [['efectivo', 1500]], 'efectivo', false, 2000, 500],
    ['cash typed below the total', { method: 'efectivo', received: '' }, 1500, [['efectivo', 1500]], 'efectivo', false, 1500, 0],
    [
      '600 cash and 400 transfer, 1000 handed over',
      { received: 1000, payments: [{ method: 'efectivo', amount: 600 }, { method: 'transferencia', amount: 400 }] },
      1000,
      [['efectivo', 600], ['transferencia', 400]],
      'efectivo',
      true,
      1000,
      400,
    ],
    ['transfer only', { method: 'transferencia', received: 5000 }, 1500, [['transferencia', 1500]], 'transferencia', false, 1500, 0],
    [
      'equal parts: the first is the method; cents rounded; zero parts dropped',
      { received: 0, payments: [{ method: 'qr', amount: 500.004 }, { method: '', amount: 500 }, { method: 'debito', amount: 0 }] },
      1000,
      [['qr', 500], ['efectivo', 500]],
      'qr',
      true,
      500,
      0,
    ],
    ['no method given', {}, 700, [['efectivo', 700]], 'efectivo', false, 700, 0],
    ['a total of 0 has no parts', { method: 'qr' }, 0, [], 'efectivo', false, 0, 0],
  ] as const)('%s', (_case, pay, total, parts, method, split, received, change) => {
    const lines = total > 0 ? [{ ...product('pA', 'Yerba', 1, total), components: [] }] : [];
    const sale = buildSale(lines, pay, NOW, STAMP);
    expect(sale.payments.map((p) => [p.method, p.amount])).toEqual(parts);
    expect([sale.total, sale.method, sale.split, sale.received, sale.change]).toEqual([total, method, split, received, change]);
    expect(payParts(pay, total)).toEqual(sale.payments);
    expect(mainMethod(sale.payments)).toBe(method);
  });

  it('charges the customer only when part of the payment goes on the account', () => {
    const customer = { id: 'c1', name: 'Rosa' };
    const fiado = buildSale([product('pA', 'Yerba', 1)], { payments: [{ method: 'cuenta', amount: 1000 }], customer }, NOW, STAMP);
    expect([fiado.customerId, fiado.customerName]).toEqual(['c1', 'Rosa']);
    const cash = buildSale([product('pA', 'Yerba', 1)], { method: 'efectivo', customer }, NOW, STAMP);
    expect([cash.customerId, cash.customerName]).toEqual([null, '']);
  });

  it('needs units per product in the order they are first met', () => {
    const sale = buildSale([product('pB', 'Azúcar', 1), combo, manual, product('pA', 'Yerba', 3)], {}, NOW, STAMP);
    expect([...stockNeed(sale.items)]).toEqual([
      ['pB', 5],
      ['pA', 5],
    ]);
  });

  it('sells by weight: half a kilo at 801 is 400,50', () => {
    const sale = buildSale([product('pan', 'Pan', 0.5, 801)], {}, NOW, STAMP);
    expect(sale.total).toBe(400.5);
  });

  it.each([
    ['units sold', 0, 3, { stock: -3 }],
    ['by weight, without binary noise', 0, 0.1 + 0.2, { stock: -0.3 }],
    ['promotion units seen left: they go too', 2, 3, { stock: -3, promoQty: -3 }],
    ['no promotion units seen: none taken', 0, 1, { stock: -1 }],
  ])('takes as amounts: %s', (_case, promoQty, units, amounts) => {
    expect(saleAmounts({ promoQty }, units)).toEqual(amounts);
  });
});

describe('checkout', () => {
  const shelf = {
    'products/pA': { name: 'Yerba', stock: 10, price: 1000, cost: 600 },
    'products/pB': { name: 'Azúcar', stock: 3, price: 800, cost: 500, promoQty: 4 },
    'customers/c1': { name: 'Rosa', phone: '', limit: 0, note: '' },
  };

  it('writes the sale, the account charge, each product’s stock and the change-log entry, in that order', async () => {
    const { act, done, writes, doc, audit, session, server } = await testShop(shelf);
    const sale = act.checkout([product('pA', 'Yerba', 2), combo, manual], {
      received: 0,
      payments: [
        { method: 'efectivo', amount: 2500 },
        { method: 'cuenta', amount: 6000 },
      ],
      customer: { id: 'c1', name: 'Rosa' },
    });
    expect(sale.id).toMatch(/^V-250314-PC-[0-9A-Z]{3}$/);
    expect(sale).toMatchObject({ total: 8500, cost: 4800, method: 'cuenta', split: true, received: 2500, change: 0, ...STAMP });
    expect(session.getSnapshot().sync.pending).toBe(1);
    await done();

    expect(writes()).toEqual([
      `set sales/${sale.id}`,
      `set accountMoves/${sale.id}`,
      'add products/pA',
      'update products/pB',
      'add products/pB',
      'set audit/*',
    ]);
    expect(server.ops.filter((o) => o.op === 'add').map((o) => o.data)).toEqual([{ stock: -4 }, { stock: -4, promoQty: -4 }]);
    const { id: _id, ...stored } = sale;
    expect(doc(`sales/${sale.id}`)).toEqual(stored);
    expect(doc(`sales/${sale.id}`)?.items).toEqual([
      { name: 'Yerba', qty: 2, price: 1000, cost: 600, kind: 'product', refId: 'pA', components: [{ productId: 'pA', qty: 1 }] },
      { name: '🎁 Yerba + Azúcar', qty: 2, price: 3000, cost: 1800, kind: 'combo', refId: 'promo1', components: combo.components },
      { name: 'Carga SUBE', qty: 1, price: 500, cost: 0, kind: 'manual', refId: null, components: [] },
    ]);
    expect(doc(`accountMoves/${sale.id}`)).toEqual({
      customerId: 'c1',
      customerName: 'Rosa',
      type: 'venta',
      amount: 6000,
      saleId: sale.id,
      date: '2025-03-14',
      time: '12:00',
      at: NOW,
      ...STAMP,
    });
    // Yerba: 2 sold alone and 2 in the combos. Azúcar: 4 needed, 3 on hand, the last promotion units.
    expect(doc('products/pA')).toMatchObject({ stock: 6 });
    expect(doc('products/pB')).toMatchObject({ stock: 0, promoQty: 0, promoOn: true });
    // The copy follows the server's results, and the promotion reads as ended.
    const shown = (id: string) => session.getSnapshot().data.products.find((p) => p.id === id);
    expect(shown('pA')).toMatchObject({ stock: 6 });
    expect(shown('pB')).toMatchObject({ stock: 0, promoQty: 0, promoEnded: true });
    expect(audit()).toEqual([`venta: ${sale.id} · efectivo+cuenta · $8500 · fiado a Rosa`]);
    expect(session.getSnapshot().data.sales[0]?.id).toBe(sale.id);
    expect(session.getSnapshot().data.customers[0]?.debt).toBe(6000);
    expect(session.getSnapshot().sync).toEqual({ pending: 0, error: '' });
  });

  it('skips a product that no longer exists and still writes the rest', async () => {
    const { act, done, writes, audit } = await testShop(shelf);
    const sale = act.checkout([product('gone', 'Fantasma', 1), product('pA', 'Yerba', 1)], { method: 'qr' });
    await done();
    expect(writes()).toEqual([`set sales/${sale.id}`, 'add products/pA', 'set audit/*']);
    expect(audit()).toEqual([`venta: ${sale.id} · qr · $2000`]);
  });

  it('stores a credit part without a customer as it is, with no account move', async () => {
    const { act, done, writes } = await testShop(shelf);
    const sale = act.checkout([manual], { method: 'cuenta' });
    await done();
    expect(sale.customerId).toBeNull();
    expect(writes()).toEqual([`set sales/${sale.id}`, 'set audit/*']);
  });

  it('never reuses a ticket number that a stored sale or an earlier checkout has', async () => {
    // Every draw gives 000, which a stored sale has: the day's numbers are walked instead.
    const { act, done, doc } = await testShop({ ...shelf, 'sales/V-250314-PC-000': { total: 1 } }, { random: () => 0 });
    const a = act.checkout([manual], {});
    const b = act.checkout([manual], {});
    await done();
    expect([a.id, b.id]).toEqual(['V-250314-PC-001', 'V-250314-PC-002']);
    expect(doc('sales/V-250314-PC-000')).toEqual({ total: 1 });
  });

  it('is one change: a refusal of any part leaves nothing of the sale and shows the error', async () => {
    const { act, server, done, writes, session } = await testShop(shelf);
    const sale = act.checkout([product('pA', 'Yerba', 1)], {});
    await done();
    expect(server.messages.map((m) => m.op)).toEqual(['batch']);
    expect(writes()).toEqual([`set sales/${sale.id}`, 'add products/pA', 'set audit/*']);

    server.refuse = (op) => (op.path.startsWith('products/') ? { code: 'disk', message: 'Revisá que tenga espacio libre.' } : undefined);
    act.checkout([product('pA', 'Yerba', 1), product('pB', 'Azúcar', 1)], {});
    await done();
    expect(writes()).toHaveLength(3);
    expect(session.getSnapshot().sync).toEqual({ pending: 0, error: 'No se pudo guardar: Revisá que tenga espacio libre.' });
  });

  it('keeps a sale another device made meanwhile: both take their units', async () => {
    const { act, done, doc, session, server } = await testShop(shelf);
    // Another device sold 3 Yerba; this copy has not heard of it yet.
    server.docs.set('products/pA', { ...(doc('products/pA') as object), stock: 7 });
    act.checkout([product('pA', 'Yerba', 2)], {});
    await done();
    expect(doc('products/pA')).toMatchObject({ stock: 5 });
    expect(session.getSnapshot().data.products.find((p) => p.id === 'pA')).toMatchObject({ stock: 5 });
  });

  it('an old promotion without its mark gets it, so it reads as ended when its units go', async () => {
    const { act, done, doc, writes } = await testShop({ 'products/pB': { name: 'Azúcar', stock: 9, promoQty: 1, promoEnded: false } });
    act.checkout([product('pB', 'Azúcar', 1)], {});
    act.checkout([product('pB', 'Azúcar', 1)], {});
    await done();
    expect(writes().filter((w) => w.endsWith('products/pB'))).toEqual(['update products/pB', 'add products/pB', 'add products/pB']);
    expect(doc('products/pB')).toEqual({ name: 'Azúcar', stock: 7, promoQty: 0, promoEnded: false, promoOn: true });
  });
});
