import { describe, expect, it } from 'vitest';
import type { CartLine } from './cart';
import {
  chargeRequest,
  offeredCustomers,
  PAYMENT_START,
  paymentFigures,
  paymentParts,
  type PaymentCustomer,
  type PaymentState,
} from './payment';
import { changeBox, creditNote, noCashNote, paymentSummary, splitStatus, unitsText } from './paymentTexts';
import { quickCashAmounts } from './quickCash';

const NBSP = /\u00a0/g;
const plain = (text: string | null) => text?.replace(NBSP, ' ') ?? null;

function cartOf(total: number): CartLine[] {
  return [{ key: 'm-1', kind: 'manual', refId: null, name: 'Varios', price: total, cost: 0, components: [], qty: 1 }];
}

const customers: PaymentCustomer[] = [
  { id: 'ana', name: 'Ana', active: true, limit: 10000, debt: 9000 },
  { id: 'beto', name: 'Beto', active: true, limit: 0, debt: 2500 },
  { id: 'ciro', name: 'Ciro', active: false, limit: 0, debt: 0 },
];

function figures(total: number, state: Partial<PaymentState>) {
  return paymentFigures(cartOf(total), { ...PAYMENT_START, ...state }, customers);
}

describe('quick cash amounts', () => {
  it.each<[number, [number, boolean][]]>([
    [3700, [[3700, true], [4000, false], [5000, false], [10000, false], [20000, false]]],
    [4000, [[4000, true], [5000, false], [10000, false], [20000, false]]],
    [5000, [[5000, true], [10000, false], [20000, false]]],
    [12300, [[12300, true], [13000, false], [15000, false], [20000, false]]],
    [20000, [[20000, true]]],
    [25000, [[25000, true], [30000, false]]],
    [450.5, [[450.5, true], [1000, false], [5000, false], [10000, false], [20000, false]]],
    [0, [[20000, false]]], // the cash field is not shown without cash due
  ])('cash due %d offers %j', (due, expected) => {
    expect(quickCashAmounts(due).map((q) => [q.amount, q.exact])).toEqual(expected);
  });
});

describe('payment figures', () => {
  it.each<[string, number, Partial<PaymentState>, Partial<ReturnType<typeof figures>>]>([
    [
      'cash, nothing typed: exact',
      3700,
      {},
      { cashDue: 3700, creditDue: 0, received: 3700, enough: true, change: 0, canCharge: true },
    ],
    ['cash paid with 5000', 3700, { cash: '5000' }, { received: 5000, enough: true, change: 1300, canCharge: true }],
    ['cash short', 3700, { cash: '3000' }, { received: 3000, enough: false, change: -700, canCharge: false }],
    ['cash not a number reads 0', 3700, { cash: 'abc' }, { received: 0, enough: false, canCharge: false }],
    ['decimal comma', 3700.5, { cash: '3700,50' }, { received: 3700.5, enough: true, canCharge: true }],
    ['transfer: no cash due', 3700, { mode: 'transferencia' }, { cashDue: 0, received: 0, enough: true, canCharge: true }],
    [
      'a stale cash text does not block a QR sale',
      3700,
      { mode: 'qr', cash: '-5' },
      { cashDue: 0, received: 0, enough: true, canCharge: true },
    ],
    [
      'split 2000 cash + 3000 QR of 5000',
      5000,
      { mode: 'mixto', split: { efectivo: '2000', qr: '3000' } },
      { split: true, assigned: 5000, rest: 0, cashDue: 2000, received: 2000, canCharge: true },
    ],
    [
      'split short of the total',
      5000,
      { mode: 'mixto', split: { efectivo: '2000', qr: '2000' } },
      { assigned: 4000, rest: 1000, canCharge: false },
    ],
    [
      'split over the total',
      5000,
      { mode: 'mixto', split: { efectivo: '2000', qr: '3500' } },
      { rest: -500, canCharge: false },
    ],
    [
      'a negative split amount counts as 0',
      5000,
      { mode: 'mixto', split: { efectivo: '-1000', qr: '6000' } },
      { assigned: 6000, rest: -1000, cashDue: 0, canCharge: false },
    ],
    [
      'split cents add up exactly',
      0.3,
      { mode: 'mixto', split: { efectivo: '0.1', qr: '0.2' } },
      { assigned: 0.3, rest: 0, canCharge: true },
    ],
    [
      'split cash paid with more',
      5000,
      { mode: 'mixto', split: { efectivo: '2000', qr: '3000' }, cash: '2500' },
      { received: 2500, change: 500, canCharge: true },
    ],
    ['credit without a customer', 2000, { mode: 'cuenta' }, { creditDue: 2000, customer: null, canCharge: false }],
    [
      'credit over the limit (9000 + 2000 > 10000)',
      2000,
      { mode: 'cuenta', customerId: 'ana' },
      { overLimit: true, canCharge: false },
    ],
    ['credit up to the limit', 1000, { mode: 'cuenta', customerId: 'ana' }, { overLimit: false, canCharge: true }],
    ['credit without a limit', 99999, { mode: 'cuenta', customerId: 'beto' }, { overLimit: false, canCharge: true }],
    [
      'an inactive customer cannot take credit',
      1000,
      { mode: 'cuenta', customerId: 'ciro' },
      { customer: null, canCharge: false },
    ],
    [
      'credit part of a split',
      5000,
      { mode: 'mixto', split: { efectivo: '3000', cuenta: '2000' }, customerId: 'beto' },
      { cashDue: 3000, creditDue: 2000, canCharge: true },
    ],
  ])('%s', (_name, total, state, expected) => {
    expect(figures(total, state)).toMatchObject(expected);
  });

  it('a total with centavos is judged as the sale stores it', () => {
    // 3 × 0.1 adds up to 0.30000000000000004: paying exactly 0.30 must be enough.
    const cart = [{ ...cartOf(0.1)[0]!, qty: 3 }];
    const f = paymentFigures(cart, { ...PAYMENT_START, cash: '0,30' }, customers);
    expect(f).toMatchObject({ total: 0.3, cashDue: 0.3, enough: true, change: 0, canCharge: true });
  });

  it('an empty cart cannot be charged', () => {
    expect(paymentFigures([], PAYMENT_START, customers).canCharge).toBe(false);
  });

  it('offers only the active customers', () => {
    expect(offeredCustomers(customers).map((c) => c.id)).toEqual(['ana', 'beto']);
  });
});

describe('what checkout receives', () => {
  it.each<[string, number, Partial<PaymentState>, unknown]>([
    [
      'cash of 3700 paid with 5000',
      3700,
      { cash: '5000' },
      { payments: [{ method: 'efectivo', amount: 3700 }], received: 5000, customer: null },
    ],
    [
      'cash, nothing typed',
      3700,
      {},
      { payments: [{ method: 'efectivo', amount: 3700 }], received: 3700, customer: null },
    ],
    ['debit', 3700, { mode: 'debito' }, { payments: [{ method: 'debito', amount: 3700 }], received: 0, customer: null }],
    [
      'split in split order, empty methods left out',
      5000,
      { mode: 'mixto', split: { qr: '3000', efectivo: '2000', debito: '', transferencia: '0' }, cash: '2000' },
      {
        payments: [
          { method: 'efectivo', amount: 2000 },
          { method: 'qr', amount: 3000 },
        ],
        received: 2000,
        customer: null,
      },
    ],
    [
      'credit for a customer',
      1000,
      { mode: 'cuenta', customerId: 'ana' },
      { payments: [{ method: 'cuenta', amount: 1000 }], received: 0, customer: customers[0] },
    ],
    ['over the limit: nothing to charge', 2000, { mode: 'cuenta', customerId: 'ana' }, null],
    ['split not covering the total: nothing to charge', 5000, { mode: 'mixto', split: { efectivo: '100' } }, null],
  ])('%s', (_name, total, state, expected) => {
    const s = { ...PAYMENT_START, ...state };
    expect(chargeRequest(figures(total, s), s)).toEqual(expected);
  });

  it('a split part keeps the typed amount', () => {
    expect(paymentParts({ ...PAYMENT_START, mode: 'mixto', split: { efectivo: '1000,5', qr: '20' } }, 1020.5)).toEqual([
      { method: 'efectivo', amount: 1000.5 },
      { method: 'qr', amount: 20 },
    ]);
  });
});

describe('payment texts', () => {
  it.each([
    [0, 'Listo: el reparto cubre el total'],
    [1500, 'Falta asignar $ 1.500'],
    [-500, 'Te pasaste por $ 500'],
  ])('split status with rest %d', (rest, text) => {
    expect(plain(splitStatus(rest))).toBe(text);
  });

  it.each<[string, string, Partial<PaymentState>, { label: string; amount: string }]>([
    ['empty field', '', {}, { label: 'VUELTO', amount: '$ 0' }],
    ['paid with 5000', '5000', { cash: '5000' }, { label: 'VUELTO', amount: '$ 1.300' }],
    ['paid with 3000', '3000', { cash: '3000' }, { label: 'FALTA', amount: '$ 700' }],
  ])('change box, %s', (_name, cash, state, box) => {
    const b = changeBox(cash, figures(3700, state));
    expect({ label: b.label, amount: plain(b.amount) }).toEqual(box);
  });

  it.each<[string, number, Partial<PaymentState>, string | null]>([
    ['no customer yet', 2000, { mode: 'cuenta' }, null],
    [
      'over the limit',
      2000,
      { mode: 'cuenta', customerId: 'ana' },
      'Pasa el límite: debe $ 9.000 y el límite es $ 10.000. Cobrale algo antes de fiar.',
    ],
    ['within the limit', 500, { mode: 'cuenta', customerId: 'ana' }, 'Queda debiendo $ 9.500 de un límite de $ 10.000.'],
    ['no limit', 500, { mode: 'cuenta', customerId: 'beto' }, 'Queda debiendo $ 3.000.'],
  ])('credit note, %s', (_name, total, state, text) => {
    expect(plain(creditNote(figures(total, state)))).toBe(text);
  });

  it.each<[string, Partial<PaymentState>, string | null, number?]>([
    ['cash', {}, null],
    ['cash with nothing in the cart', {}, null, 0],
    ['credit with nothing in the cart', { mode: 'cuenta' }, null, 0],
    ['transfer', { mode: 'transferencia' }, 'Confirmá cuando el pago esté acreditado.'],
    ['QR', { mode: 'qr' }, 'Confirmá cuando el pago esté acreditado.'],
    ['debit with nothing in the cart', { mode: 'debito' }, 'Confirmá cuando el pago esté acreditado.', 0],
    ['all on credit', { mode: 'cuenta', customerId: 'beto' }, 'No entra plata ahora: queda anotado en la cuenta del cliente.'],
    ['split without cash', { mode: 'mixto', split: { qr: '500', debito: '500' } }, null],
    [
      'split all on credit',
      { mode: 'mixto', split: { cuenta: '1000' }, customerId: 'beto' },
      'No entra plata ahora: queda anotado en la cuenta del cliente.',
    ],
  ])('note without cash, %s', (_name, state, text, total = 1000) => {
    expect(noCashNote(figures(total, state), state.mode ?? 'efectivo')).toBe(text);
  });

  it.each([
    [1, '1 artículo'],
    [2, '2 artículos'],
    [2.5, '2,5 artículos'],
  ])('%s units read %s', (units, text) => {
    expect(unitsText(units)).toBe(text);
  });

  it.each<[{ method: string; amount: number }[], string]>([
    [[{ method: 'efectivo', amount: 3700 }], 'Efectivo'],
    [[], 'Efectivo'],
    [
      [
        { method: 'efectivo', amount: 2000 },
        { method: 'qr', amount: 3000 },
      ],
      'Efectivo $ 2.000 + QR $ 3.000',
    ],
  ])('payment summary of %j', (parts, text) => {
    const label = (m: string) => ({ efectivo: 'Efectivo', qr: 'QR' })[m] ?? m;
    expect(plain(paymentSummary(parts, label))).toBe(text);
  });
});
