import { describe, expect, it } from 'vitest';
import { NOW, STAMP, testShop } from './testShop';

process.env.TZ = 'America/Argentina/Buenos_Aires';
// NOW is 12:00 on 14 March 2025 in the shop.

const PENDING = {
  customerName: 'Rosa & Cía',
  phone: '3757 15-123456',
  address: 'San Martín 120',
  note: '',
  delivery: true,
  fee: 3000,
  items: [
    { productId: 'yerba', name: 'Yerba', qty: 2, price: 1500, cost: 1000 },
    { productId: 'azucar', name: 'Azúcar', qty: 3, price: 800, cost: 500 },
    { productId: null, name: 'Bolsa de hielo', qty: 1, price: 600, cost: 0 },
  ],
  total: 9000,
  status: 'pendiente',
  date: '2025-03-13',
  at: '2025-03-13T18:00:00.000Z',
  userId: 'dev-lucas',
  userName: 'Lucas',
  shiftId: 'sh0',
};
const SHOP = {
  'orders/O-250313-AAA': PENDING,
  'products/yerba': { name: 'Yerba', price: 1600, cost: 1100, stock: 10 },
  'products/azucar': { name: 'Azúcar', price: 800, cost: 500, stock: 1 },
  'customers/c1': { name: 'Juan', limit: 1000 },
};

describe('charging an order', () => {
  it('writes the sale with its delivery line, the stock and the delivered mark as one batch', async () => {
    const { act, done, doc, writes, server, audit, session } = await testShop(SHOP);
    const ticket = act.chargeOrder('O-250313-AAA', { method: 'transferencia' });
    expect(ticket).toMatch(/^V-250314-PC-[0-9A-Z]{3}$/);
    await done();
    expect(server.messages).toHaveLength(1);
    expect(writes()).toEqual([
      `set sales/${ticket}`,
      'add products/yerba',
      'add products/azucar',
      'set audit/*',
      'update orders/O-250313-AAA',
      'set audit/*',
    ]);
    const sale = doc(`sales/${ticket}`);
    expect(sale).toMatchObject({ total: 9000, cost: 3500, method: 'transferencia', payments: [{ method: 'transferencia', amount: 9000 }], received: 9000, ...STAMP });
    expect((sale?.items as { name: string; qty: number; price: number; kind: string }[]).map((l) => [l.kind, l.name, l.qty, l.price])).toEqual([
      ['product', 'Yerba', 2, 1500],
      ['product', 'Azúcar', 3, 800],
      ['manual', 'Bolsa de hielo', 1, 600],
      ['manual', 'Envío a domicilio', 1, 3000],
    ]);
    // Short of stock: sold anyway, the stock stays at zero.
    expect(doc('products/azucar')).toMatchObject({ stock: 0 });
    expect(doc('products/yerba')).toMatchObject({ stock: 8 });
    expect(doc('orders/O-250313-AAA')).toMatchObject({ status: 'entregado', statusAt: NOW, saleId: ticket, userName: 'Lucas' });
    expect(audit()).toEqual([`venta: ${ticket} · transferencia · $9000`, 'pedido_entregado: O-250313-AAA']);
    expect(session.getSnapshot().sync.error).toBe('');
  });

  it('charges once: a second charge, from this tab or after another device’s, is refused and writes nothing', async () => {
    const { act, done, docsIn, server, session } = await testShop(SHOP);
    act.chargeOrder('O-250313-AAA', { method: 'efectivo' });
    act.chargeOrder('O-250313-AAA', { method: 'efectivo' });
    await done();
    expect(docsIn('sales')).toHaveLength(1);
    expect(server.messages).toHaveLength(1);
    expect(session.getSnapshot().sync.error).toBe('No se pudo guardar: El pedido de Rosa & Cía ya está entregado y cobrado: no se cobró otra vez.');

    const other = await testShop(SHOP);
    // Another device charged it a moment ago; this copy hears of it before its step runs.
    other.server.push({ op: 'update', path: 'orders/O-250313-AAA', data: { status: 'entregado' } });
    other.act.chargeOrder('O-250313-AAA', { method: 'efectivo' });
    await other.done();
    expect(other.docsIn('sales')).toHaveLength(0);
    expect(other.server.messages).toHaveLength(0);

    // Charged by another device a moment before this step reached the server,
    // which this copy has not heard of yet: the server's check refuses it whole.
    const late = await testShop(SHOP);
    late.server.docs.set('orders/O-250313-AAA', { ...PENDING, status: 'entregado' });
    late.act.chargeOrder('O-250313-AAA', { method: 'efectivo' });
    await late.done();
    expect(late.docsIn('sales')).toHaveLength(0);
    expect(late.server.ops).toHaveLength(0);
    expect(late.doc('products/yerba')).toMatchObject({ stock: 10 });
    expect(late.session.getSnapshot().sync.error).toBe('No se pudo guardar: El pedido de Rosa & Cía ya está entregado y cobrado: no se cobró otra vez.');
  });

  it('sends the sale with the condition that the order is still pending, which the copy does not apply', async () => {
    const { act, done, server, session } = await testShop(SHOP);
    act.chargeOrder('O-250313-AAA', { method: 'efectivo' });
    await done();
    const sent = server.messages[0];
    expect(sent?.op === 'batch' && sent.ops[0]).toEqual({ op: 'expect', path: 'orders/O-250313-AAA', data: { status: 'pendiente' } });
    expect(session.getSnapshot().sync.error).toBe('');
    expect(server.layer.copy.get('orders/O-250313-AAA')).toMatchObject({ status: 'entregado' });
  });

  it('a refused sale leaves the order pending, and says why', async () => {
    const { act, done, doc, docsIn, server, session } = await testShop(SHOP);
    server.refuse = (op) => (op.path.startsWith('sales/') ? { code: 'disk', message: 'No se pudo guardar en el disco de la PC.' } : undefined);
    act.chargeOrder('O-250313-AAA', { method: 'efectivo' });
    await done();
    expect(doc('orders/O-250313-AAA')).toMatchObject({ status: 'pendiente' });
    expect(docsIn('sales')).toHaveLength(0);
    expect(doc('products/yerba')).toMatchObject({ stock: 10 });
    expect(session.getSnapshot().sync.error).toBe('No se pudo guardar: No se pudo guardar en el disco de la PC.');
  });

  it('on the account it charges the chosen customer past the limit; without a customer or an order it refuses', async () => {
    const { act, done, docsIn, session } = await testShop(SHOP);
    act.chargeOrder('O-250313-AAA', { method: 'cuenta' });
    await done();
    expect(session.getSnapshot().sync.error).toBe('No se pudo guardar: Elegí el cliente de la cuenta.');
    act.chargeOrder('O-250313-AAA', { method: 'cuenta', customer: { id: 'c1', name: 'Juan' } });
    await done();
    expect(docsIn('accountMoves')).toEqual([expect.objectContaining({ customerId: 'c1', type: 'venta', amount: 9000 })]);
    expect(session.getSnapshot().data.customers[0]?.debt).toBe(9000);
    act.chargeOrder('O-gone', { method: 'efectivo' });
    await done();
    expect(session.getSnapshot().sync.error).toBe('No se pudo guardar: Ese pedido ya no existe: lo borraron desde otro equipo.');
    expect(docsIn('sales')).toHaveLength(1);
  });
});

describe('saving an order', () => {
  it.each([
    ['0', 1],
    ['-2', 1],
    ['', 1],
    ['2,4', 2],
    [3, 3],
  ])('a quantity of %j counts as %d', async (qty, counted) => {
    const { act, done, docsIn } = await testShop();
    act.saveOrder({ customerName: 'Ana', items: [{ productId: 'p1', name: 'Pan', qty, price: 100, cost: 50 }] });
    await done();
    const [order] = docsIn('orders');
    expect(order).toMatchObject({ items: [{ qty: counted }], total: 100 * counted });
  });

  it('a delivery fee below 0 is refused; without delivery the fee does not matter', async () => {
    const { act, done, docsIn, session } = await testShop();
    act.saveOrder({ customerName: 'Ana', delivery: true, fee: -500, items: [{ name: 'Pan', qty: 1, price: 100 }] });
    await done();
    expect(docsIn('orders')).toHaveLength(0);
    expect(session.getSnapshot().sync.error).toMatch(/^No se pudo guardar: El costo del envío no puede ser negativo/);
    act.saveOrder({ customerName: 'Ana', delivery: false, fee: -500, items: [{ name: 'Pan', qty: 1, price: 100 }] });
    await done();
    expect(docsIn('orders')).toEqual([expect.objectContaining({ fee: 0, total: 100 })]);
  });

  it('an edit never writes the status back, and an order deleted meanwhile is not made again', async () => {
    const { act, done, doc, server, writes } = await testShop(SHOP);
    // Opened for editing while pending; charged elsewhere before the edit is saved.
    server.push({ op: 'update', path: 'orders/O-250313-AAA', data: { status: 'entregado' } });
    act.saveOrder({ id: 'O-250313-AAA', customerName: 'Rosa', delivery: false, items: PENDING.items });
    await done();
    expect(doc('orders/O-250313-AAA')).toMatchObject({ status: 'entregado', total: 6000 });
    expect(server.ops.find((o) => o.path === 'orders/O-250313-AAA')?.data).not.toHaveProperty('status');

    server.push({ op: 'delete', path: 'orders/O-250313-AAA' });
    act.saveOrder({ id: 'O-250313-AAA', customerName: 'Rosa', items: PENDING.items });
    await done();
    expect(doc('orders/O-250313-AAA')).toBeUndefined();
    expect(writes()).toEqual(['update orders/O-250313-AAA', 'set audit/*']);
  });
});
