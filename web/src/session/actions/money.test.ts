import { describe, expect, it } from 'vitest';
import { NOW, STAMP, testShop } from './testShop';

process.env.TZ = 'America/Argentina/Buenos_Aires';
// NOW is 12:00 on 14 March 2025 in the shop.

const only = <T extends Record<string, unknown>>(docs: T[]) => docs;

describe('customers and their accounts', () => {
  it('a customer is created with its stamp, edited in its five fields, and logged', async () => {
    const { act, done, doc, audit } = await testShop();
    const id = act.saveCustomer({ name: '  Rosa  ', limit: '10.000', phone: '3757 123456' });
    expect(id).toMatch(/^c[0-9a-z]{11}$/);
    await done();
    expect(doc(`customers/${id}`)).toEqual({
      name: 'Rosa',
      phone: '3757 123456',
      limit: 10000,
      note: '',
      active: true,
      createdAt: NOW,
      ...STAMP,
    });
    act.saveCustomer({ id, name: 'Rosa Gómez', limit: 0, active: false });
    await done();
    expect(doc(`customers/${id}`)).toMatchObject({ name: 'Rosa Gómez', phone: '', limit: 0, active: false, createdAt: NOW });
    expect(audit()).toEqual(['cliente_creado: Rosa', 'cliente_editado: Rosa Gómez']);
  });

  it('deleting one with a payment archives it, one without moves goes; a second delete does nothing', async () => {
    const { act, done, doc, audit, writes } = await testShop({
      'customers/c1': { name: 'Rosa' },
      'customers/c2': { name: 'Juan' },
      'accountMoves/p1': { customerId: 'c1', type: 'pago', amount: 500 },
    });
    act.deleteCustomer('c1');
    act.deleteCustomer('c1');
    act.deleteCustomer('c2');
    act.deleteCustomer('c2');
    await done();
    expect(doc('customers/c1')).toEqual({ name: 'Rosa', active: false });
    expect(doc('customers/c2')).toBeUndefined();
    expect(writes()).toEqual(['update customers/c1', 'set audit/*', 'delete customers/c2', 'set audit/*']);
    expect(audit()).toEqual(['cliente_baja: Rosa', 'cliente_baja: Juan']);
  });

  it('a payment of 1500 by transfer lowers the debt at once; deleting it raises it again; a charge stays', async () => {
    const { act, done, session, docsIn, audit } = await testShop({
      'customers/c1': { name: 'Rosa' },
      'accountMoves/V-1': { customerId: 'c1', customerName: 'Rosa', type: 'venta', amount: 4000 },
    });
    act.payAccount({ customerId: 'c1', amount: '1.500', method: 'transferencia' });
    await done();
    const debt = () => session.getSnapshot().data.customers[0]?.debt;
    expect(debt()).toBe(2500);
    const [payment] = only(docsIn('accountMoves').filter((m) => m.type === 'pago'));
    expect(payment).toEqual({
      customerId: 'c1',
      customerName: 'Rosa',
      type: 'pago',
      amount: 1500,
      method: 'transferencia',
      note: '',
      date: '2025-03-14',
      time: '12:00',
      at: NOW,
      ...STAMP,
    });
    const paymentId = session.getSnapshot().data.accountMoves.find((m) => m.type === 'pago')?.id as string;
    act.deleteAccountMove('V-1');
    act.deleteAccountMove(paymentId);
    act.deleteAccountMove(paymentId);
    await done();
    expect(debt()).toBe(4000);
    expect(audit()).toEqual(['cobro_fiado: Rosa · $1500 (transferencia)', 'cobro_borrado: Rosa · $1500']);
  });

  it('an amount that is not one is refused with its message and writes nothing', async () => {
    const { act, done, session, server } = await testShop({ 'customers/c1': { name: 'Rosa' } });
    act.payAccount({ customerId: 'c1', amount: 'mil' });
    await done();
    expect(server.ops).toEqual([]);
    expect(session.getSnapshot().sync.error).toBe('No se pudo guardar: “mil” no es un monto: escribilo como 1.500 o 1500,50.');
    act.saveExpense({ category: 'Luz', amount: '1.50.0' });
    await done();
    expect(server.ops).toEqual([]);
    expect(session.getSnapshot().sync.error).toBe('No se pudo guardar: “1.50.0” no es un monto: escribilo como 1.500 o 1500,50.');
  });
});

describe('orders', () => {
  it('without delivery the fee is 0 and the total leaves it out', async () => {
    const { act, done, doc, audit } = await testShop();
    const id = act.saveOrder({
      customerName: 'Rosa',
      delivery: false,
      fee: 3000,
      items: [{ productId: 'p1', name: 'Yerba', qty: 2, price: '1.500', cost: 1000 }],
    });
    expect(id).toMatch(/^O-250314-PC-[0-9A-Z]{3}$/);
    await done();
    expect(doc(`orders/${id}`)).toEqual({
      customerName: 'Rosa',
      phone: '',
      address: '',
      note: '',
      delivery: false,
      fee: 0,
      items: [{ productId: 'p1', name: 'Yerba', qty: 2, price: 1500, cost: 1000 }],
      total: 3000,
      status: 'pendiente',
      date: '2025-03-14',
      at: NOW,
      ...STAMP,
    });
    expect(audit()).toEqual([`pedido_cargado: ${id} · Rosa · $3000`]);
  });

  it('an edit keeps the stored status, day and time, and takes the editor as writer', async () => {
    const delivered = {
      customerName: 'Rosa',
      delivery: true,
      fee: 500,
      items: [],
      total: 500,
      status: 'entregado',
      statusAt: '2025-03-13T20:00:00.000Z',
      date: '2025-03-13',
      at: '2025-03-13T18:00:00.000Z',
      userId: 'dev-lucas',
      userName: 'Lucas',
      shiftId: 'sh0',
    };
    const { act, done, doc, audit } = await testShop({ 'orders/O-250313-AAA': delivered });
    act.saveOrder({ id: 'O-250313-AAA', customerName: 'Rosa', delivery: true, fee: '800', items: [{ name: 'Pan', qty: 1, price: 1000 }] });
    await done();
    expect(doc('orders/O-250313-AAA')).toMatchObject({
      status: 'entregado',
      statusAt: '2025-03-13T20:00:00.000Z',
      date: '2025-03-13',
      at: '2025-03-13T18:00:00.000Z',
      fee: 800,
      total: 1800,
      userName: 'Marta',
    });
    act.saveOrder({ id: 'O-250313-AAA', customerName: 'Rosa', status: 'pendiente' });
    await done();
    expect(doc('orders/O-250313-AAA')).toMatchObject({ status: 'pendiente', statusAt: NOW });
    act.setOrderStatus('O-250313-AAA', 'entregado');
    act.deleteOrder('O-250313-AAA');
    act.deleteOrder('O-250313-AAA');
    act.setOrderStatus('O-250313-AAA', 'entregado');
    await done();
    expect(doc('orders/O-250313-AAA')).toBeUndefined();
    expect(audit()).toEqual([
      'pedido_editado: O-250313-AAA · Rosa · $1800',
      'pedido_editado: O-250313-AAA · Rosa · $0',
      'pedido_entregado: O-250313-AAA',
      'pedido_borrado: O-250313-AAA',
    ]);
  });
});

describe('expenses', () => {
  it('without a day an expense is today’s; corrections merge; a deletion happens once', async () => {
    const { act, done, docsIn, audit, session } = await testShop();
    act.saveExpense({ category: 'Luz', description: 'factura de marzo', amount: '$ 12.500,50' });
    await done();
    const [expense] = docsIn('expenses');
    expect(expense).toEqual({
      date: '2025-03-14',
      time: '12:00',
      category: 'Luz',
      description: 'factura de marzo',
      amount: 12500.5,
      method: 'efectivo',
      at: NOW,
      ...STAMP,
    });
    const id = session.getSnapshot().data.expenses[0]?.id as string;
    act.updateExpense(id, { amount: '13.000', method: 'transferencia' });
    act.deleteExpense(id);
    act.deleteExpense(id);
    await done();
    expect(audit()).toEqual([
      'gasto_cargado: Luz · $12500.5 · factura de marzo',
      'gasto_editado: Luz · $13000',
      'gasto_eliminado: Luz · $13000',
    ]);
  });
});

describe('withdrawals', () => {
  const shop = { 'products/p1': { name: 'Gaseosa', stock: 3, cost: 800 } };

  it('goods are capped at the stock; deleting gives them back once and removes their movement', async () => {
    const { act, done, doc, docsIn, audit, writes, session } = await testShop(shop);
    act.saveWithdrawal({ kind: 'mercaderia', productId: 'p1', qty: '5', note: 'almuerzo' });
    await done();
    expect(doc('products/p1')).toMatchObject({ stock: 0 });
    const [withdrawal] = docsIn('withdrawals');
    const [movement] = docsIn('movements');
    expect(movement).toMatchObject({ type: 'autoconsumo', productId: 'p1', qty: 3, unitCost: 800, reason: 'Consumo propio: almuerzo', at: NOW });
    expect(withdrawal).toMatchObject({ kind: 'mercaderia', qty: 3, unitCost: 800, amount: 2400, date: '2025-03-14', time: '12:00', note: 'almuerzo' });
    const id = session.getSnapshot().data.withdrawals[0]?.id as string;
    act.deleteWithdrawal(id);
    act.deleteWithdrawal(id); // a double click
    await done();
    expect(doc('products/p1')).toMatchObject({ stock: 3 });
    expect(docsIn('movements')).toEqual([]);
    expect(docsIn('withdrawals')).toEqual([]);
    expect(writes()).toEqual([
      'add products/p1',
      'set movements/*',
      'set withdrawals/w*',
      'set audit/*',
      'add products/p1',
      'delete movements/*',
      'delete withdrawals/w*',
      'set audit/*',
    ]);
    expect(audit()).toEqual(['consumo_propio: Gaseosa −3 (costo $2400)', 'retiro_eliminado: Gaseosa +3']);
  });

  it.each([
    ['a product that is gone', { kind: 'mercaderia' as const, productId: 'nada', qty: 1 }, 'No se pudo guardar: El producto ya no existe'],
    ['no stock left', { kind: 'mercaderia' as const, productId: 'p0', qty: 1 }, 'No se pudo guardar: No hay stock de Pan'],
    ['no quantity', { kind: 'mercaderia' as const, productId: 'p1', qty: '0' }, 'No se pudo guardar: No hay stock de Gaseosa'],
    ['a quantity that is not one', { kind: 'mercaderia' as const, productId: 'p1', qty: 'dos' }, 'No se pudo guardar: “dos” no es una cantidad: escribilo como 1.500 o 1500,50.'],
  ])('%s writes nothing', async (_case, input, error) => {
    const { act, done, server, session } = await testShop({ ...shop, 'products/p0': { name: 'Pan', stock: 0 } });
    act.saveWithdrawal(input);
    await done();
    expect(server.ops).toEqual([]);
    expect(session.getSnapshot().sync.error).toBe(error);
  });

  it('2,7 units (a weight) are taken as they are; money taken out is its amount', async () => {
    const { act, done, docsIn, audit } = await testShop(shop);
    act.saveWithdrawal({ kind: 'mercaderia', productId: 'p1', qty: '2,7' });
    act.saveWithdrawal({ kind: 'dinero', amount: '5.000', note: 'retiro personal', date: '2025-03-13', time: '20:00' });
    await done();
    expect(docsIn('withdrawals').map((w) => [w.kind, w.amount, w.date])).toEqual(
      expect.arrayContaining([
        ['mercaderia', 2160, '2025-03-14'],
        ['dinero', 5000, '2025-03-13'],
      ]),
    );
    expect(audit()).toEqual(expect.arrayContaining(['consumo_propio: Gaseosa −2.7 (costo $2160)', 'retiro_dinero: $5000 · retiro personal']));
  });
});

describe('purchases, closings, settings and administrators', () => {
  it('an owed purchase paid without arguments is cash, today; a second payment does nothing', async () => {
    const owed = { productName: 'Yerba', supplier: 'Distribuidora Sur', amount: 24000, paid: false, paidDate: '', paidMethod: '' };
    const { act, done, doc, audit } = await testShop({ 'purchases/m1': owed, 'purchases/m2': { productName: 'Azúcar', amount: 100 } });
    act.payPurchase('m1');
    act.payPurchase('m1', { method: 'transferencia' });
    act.deletePurchase('m2');
    act.deletePurchase('m2');
    await done();
    expect(doc('purchases/m1')).toEqual({ ...owed, paid: true, paidMethod: 'efectivo', paidDate: '2025-03-14', paidAt: NOW });
    expect(doc('purchases/m2')).toBeUndefined();
    expect(audit()).toEqual(['compra_pagada: Distribuidora Sur · $24000 (efectivo)', 'compra_borrada: Azúcar · $100']);
  });

  it('closing the same cash day twice leaves the later closing; a month closing is kept under its month', async () => {
    const { act, done, docsIn, doc, audit } = await testShop();
    const figures = { sales: 1000, tickets: 1, cashFinal: 1500.4, net: 400 } as never;
    act.closeCash('2025-03-14', figures);
    act.closeCash('2025-03-14', { ...(figures as object), cashFinal: 1600 } as never);
    act.closeMonth('2025-03', { revenue: 1000, cogs: 600, gross: 400, expTotal: 0, ownCost: 0, net: 400.5, count: 1 });
    await done();
    expect(docsIn('cashClosings')).toHaveLength(1);
    expect(doc('cashClosings/2025-03-14')).toEqual({ sales: 1000, tickets: 1, cashFinal: 1600, net: 400, date: '2025-03-14', closedAt: NOW, ...STAMP });
    expect(doc('closings/2025-03')).toMatchObject({ ym: '2025-03', net: 400.5, closedAt: NOW });
    expect(audit()).toEqual([
      'caja_cerrada: 2025-03-14 · efectivo en caja $1500',
      'caja_cerrada: 2025-03-14 · efectivo en caja $1600',
      'mes_cerrado: 2025-03 · resultado $401',
    ]);
  });

  it('toggling an administrator twice in a row gives the same set with that id at the end', async () => {
    const { act, done, doc, audit } = await testShop({ 'config/admins': { ids: ['dev-a', 'dev-b'] } });
    act.toggleAdmin('dev-a');
    act.toggleAdmin('dev-a');
    act.toggleAdmin('dev-c');
    await done();
    expect(doc('config/admins')).toEqual({ ids: ['dev-b', 'dev-a', 'dev-c'] });
    expect(audit()).toEqual(['rol_cambiado: dev-a → empleado', 'rol_cambiado: dev-a → administrador', 'rol_cambiado: dev-c → administrador']);
  });

  it('a combo paused twice in a row is active again', async () => {
    const { act, done, doc } = await testShop({ 'promos/c1': { name: 'Combo', active: true } });
    act.togglePromo('c1');
    act.togglePromo('c1');
    await done();
    expect(doc('promos/c1')).toEqual({ name: 'Combo', active: true });
  });
});

describe('removal of a period', () => {
  const counts = { sales: 3, moves: 1, expenses: 2, withdrawals: 0, purchases: 1, orders: 0, accountMoves: 0, cashClosings: 1, closings: 0, shifts: 1, audit: 4, products: 0, promos: 0 };

  it('asks the PC, after the earlier writes, and gives what the PC removed', async () => {
    const { act, done, server } = await testShop();
    const calls: unknown[] = [];
    server.routes['/api/purge'] = (init) => {
      calls.push(['/api/purge', JSON.parse(String(init?.body)), server.ops.length]);
      return Response.json({ backup: 'antes-de-borrar-datos-20250314-120000.json', counts, ok: true });
    };
    act.saveExpense({ category: 'Luz', amount: 100 });
    const result = act.purgeRange({ from: '2025-03-01', to: '2025-03-31', label: 'marzo 2025' });
    await done();
    expect(await result).toEqual({ counts, backup: 'antes-de-borrar-datos-20250314-120000.json' });
    expect(calls).toEqual([
      [
        '/api/purge',
        { from: '2025-03-01', to: '2025-03-31', restoreStock: true, alsoProducts: false, label: 'marzo 2025', stamp: STAMP },
        2,
      ],
    ]);
  });

  it('a refusal resolves with nothing and shows why', async () => {
    const { act, done, server, session } = await testShop();
    server.routes['/api/purge'] = () =>
      Response.json({ code: 'disk', message: 'No se pudo guardar la copia de seguridad, así que no se borró nada. disco lleno' }, { status: 500 });
    const result = act.purgeRange({});
    await done();
    expect(await result).toBeNull();
    expect(session.getSnapshot().sync.error).toBe(
      'No se pudo guardar: No se pudo guardar la copia de seguridad, así que no se borró nada. disco lleno',
    );
  });
});
