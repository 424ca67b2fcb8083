// Steps whose effect rests on what the device saw carry conditions: when
// another device changed the record meanwhile (the server holds it changed,
// this copy has not heard yet), or the step was done already, the server
// refuses the whole step and nothing is applied twice.
import { describe, expect, it } from 'vitest';
import type { JsonValue } from '../../data/json';
import type { Actions } from './act';
import { testShop } from './testShop';

process.env.TZ = 'America/Argentina/Buenos_Aires';

const CHANGED = 'No se pudo guardar: Otro dispositivo lo cambió recién, así que no se guardó nada. Fijate cómo quedó.';

const docs: Record<string, JsonValue> = {
  'products/p1': { name: 'Yerba', stock: 10, cost: 1000, price: 1500 },
  'sales/V-250314-PC-AAA': {
    at: '2025-03-14T14:00:00.000Z',
    total: 3000,
    items: [{ name: 'Yerba', qty: 2, price: 1500, cost: 1000, kind: 'product', refId: 'p1', components: [{ productId: 'p1', qty: 1 }] }],
  },
  'purchases/m1': { productName: 'Yerba', supplier: 'Sur', amount: 24000, method: 'cuenta_proveedor', paid: false },
  'orders/O-250314-PC-AAA': { customerName: 'Rosa', status: 'pendiente', items: [{ productId: 'p1', name: 'Yerba', qty: 1, price: 1500, cost: 1000 }] },
  'cashClosings/2025-03-13': { date: '2025-03-13', closedAt: '2025-03-13T23:00:00.000Z', cashFinal: 500 },
  'movements/e1': { type: 'entrada', productId: 'p1', productName: 'Yerba', qty: 4, unitCost: 1000 },
  'withdrawals/w1': { kind: 'mercaderia', productId: 'p1', productName: 'Yerba', qty: 2, movementId: 'a1' },
};

interface Case {
  /** What the step sends as its condition. */
  condition: [string, Record<string, JsonValue>];
  run: (act: Actions) => void;
  /** What another device did meanwhile, on the server only. */
  meanwhile: [string, JsonValue | undefined];
  error: string;
}

const cases: [string, Case][] = [
  [
    'voiding a sale another device voided',
    {
      condition: ['sales/V-250314-PC-AAA', { voided: null }],
      run: (act) => act.voidSale('V-250314-PC-AAA'),
      meanwhile: ['sales/V-250314-PC-AAA', { ...(docs['sales/V-250314-PC-AAA'] as object), voided: true }],
      error: 'No se pudo guardar: La venta V-250314-PC-AAA ya se anuló (o se borró) desde otro equipo: no se anuló otra vez.',
    },
  ],
  [
    'paying a purchase another device paid',
    {
      condition: ['purchases/m1', { paid: false }],
      run: (act) => act.payPurchase('m1'),
      meanwhile: ['purchases/m1', { ...(docs['purchases/m1'] as object), paid: true }],
      error: 'No se pudo guardar: La compra a Sur ya se pagó (o se borró) desde otro equipo: no se pagó otra vez.',
    },
  ],
  [
    'charging an order another device charged',
    {
      condition: ['orders/O-250314-PC-AAA', { status: 'pendiente' }],
      run: (act) => void act.chargeOrder('O-250314-PC-AAA', { method: 'efectivo' }),
      meanwhile: ['orders/O-250314-PC-AAA', { ...(docs['orders/O-250314-PC-AAA'] as object), status: 'entregado' }],
      error: 'No se pudo guardar: El pedido de Rosa ya está entregado y cobrado: no se cobró otra vez.',
    },
  ],
  [
    'closing again a day another device closed again',
    {
      condition: ['cashClosings/2025-03-13', { closedAt: '2025-03-13T23:00:00.000Z' }],
      run: (act) => act.closeCash('2025-03-13', { cashFinal: 700 } as never),
      meanwhile: ['cashClosings/2025-03-13', { date: '2025-03-13', closedAt: '2025-03-14T09:00:00.000Z', cashFinal: 600 }],
      error: CHANGED,
    },
  ],
  [
    'deleting an intake another device deleted',
    {
      condition: ['movements/e1', { type: 'entrada', qty: 4 }],
      run: (act) => act.deleteMovement('e1'),
      meanwhile: ['movements/e1', undefined],
      error: CHANGED,
    },
  ],
  [
    'correcting an intake another device corrected',
    {
      condition: ['movements/e1', { type: 'entrada', qty: 4 }],
      run: (act) => act.editMovementQty('e1', 6),
      meanwhile: ['movements/e1', { ...(docs['movements/e1'] as object), qty: 5 }],
      error: CHANGED,
    },
  ],
  [
    'deleting a withdrawal another device deleted',
    {
      condition: ['withdrawals/w1', { kind: 'mercaderia', qty: 2 }],
      run: (act) => act.deleteWithdrawal('w1'),
      meanwhile: ['withdrawals/w1', undefined],
      error: CHANGED,
    },
  ],
];

describe('steps that rest on what the device saw', () => {
  it.each(cases)('%s: sent with its condition, and accepted while it holds', async (_case, c) => {
    const { act, done, server, session } = await testShop(docs);
    c.run(act);
    await done();
    expect(session.getSnapshot().sync.error).toBe('');
    const [message] = server.messages;
    const members = message?.op === 'batch' ? (message.ops as unknown[]) : [message];
    expect(members).toContainEqual({ op: 'expect', path: c.condition[0], data: c.condition[1] });
  });

  it.each(cases)('%s: refused whole, the stock and the record as the other device left them', async (_case, c) => {
    const { act, done, server, session, doc } = await testShop(docs);
    const [path, now] = c.meanwhile;
    if (now === undefined) server.docs.delete(path);
    else server.docs.set(path, now);
    const before = new Map(server.docs);
    c.run(act);
    await done();
    expect(session.getSnapshot().sync.error).toBe(c.error);
    expect(server.messages).toEqual([]);
    expect(new Map(server.docs)).toEqual(before);
    expect(doc('products/p1')).toMatchObject({ stock: 10 });
  });
});
