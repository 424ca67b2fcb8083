import { describe, expect, it } from 'vitest';
import { normAdmins, normProduct, normSale, normSettings, readPayments } from './normalize';

describe('normProduct', () => {
  it.each([
    ['missing stock, price and name', {}, { name: 'Sin nombre', stock: 0, price: 0, cost: 0, minStock: 0, barcode: '' }],
    ['numeric barcode', { name: 'Yerba', barcode: 7790001000019 }, { name: 'Yerba', barcode: '7790001000019' }],
    ['numbers stored as text', { stock: '12', price: '1500', cost: 'abc', minStock: null }, { stock: 12, price: 1500, cost: 0, minStock: 0 }],
    ['empty name', { name: '' }, { name: 'Sin nombre' }],
    ['non-text category', { category: 5 }, { category: '5' }],
    ['absent expiry', { expiry: null }, { expiry: '' }],
    ['promotion fields', {}, { regularPrice: 0, promoQty: 0, promoEnded: false, promoOn: false, imageTried: false, image: '' }],
    ['a promotion on with units left', { promoOn: true, promoQty: 2 }, { promoOn: true, promoEnded: false }],
    ['a promotion on whose units are gone has ended', { promoOn: true, promoQty: 0 }, { promoEnded: true }],
    ['…its units never stored', { promoOn: true }, { promoEnded: true }],
    ['an acknowledged promotion has not', { promoOn: false, promoQty: 0, promoEnded: false }, { promoEnded: false }],
    ['an older record marked ended stays ended', { promoQty: 0, promoEnded: true }, { promoEnded: true }],
    ['units gone without a promotion on: nothing ended', { promoQty: 0 }, { promoEnded: false }],
    ['infinite stock', { stock: Infinity }, { stock: 0 }],
  ])('%s', (_case, doc, expected) => {
    expect(normProduct('p1', doc)).toMatchObject({ id: 'p1', ...expected });
  });

  it('keeps other fields and reads a non-object as an empty product', () => {
    expect(normProduct('p1', { name: 'Pan', extra: 1 })).toMatchObject({ extra: 1 });
    expect(normProduct('p2', null)).toMatchObject({ id: 'p2', name: 'Sin nombre', stock: 0 });
  });
});

describe('readPayments', () => {
  it.each([
    ['no payments, method qr', { total: 900, method: 'qr' }, [{ method: 'qr', amount: 900 }]],
    ['neither payments nor method', { total: 900 }, [{ method: 'efectivo', amount: 900 }]],
    ['an empty list, as when no payment was given', { total: 900, method: 'qr', payments: [] }, [{ method: 'qr', amount: 900 }]],
    ['empty method', { total: 900, method: '' }, [{ method: 'efectivo', amount: 900 }]],
    [
      'parts, with one of 0 dropped and one without method',
      { total: 1000, payments: [{ method: 'efectivo', amount: 600 }, { amount: 400 }, { method: 'qr', amount: 0 }] },
      [
        { method: 'efectivo', amount: 600 },
        { method: 'efectivo', amount: 400 },
      ],
    ],
    ['negative part dropped', { total: 100, payments: [{ method: 'qr', amount: -5 }] }, []],
    ['total 0 without parts', { total: 0, method: 'qr' }, []],
  ])('%s', (_case, sale, parts) => {
    expect(readPayments(sale)).toEqual(parts);
  });
});

describe('normSale', () => {
  it('reads an old record: lines without kind or components, no voided flag', () => {
    const sale = normSale('V-250314-AAA', {
      at: '2025-03-14T15:00:00.000Z',
      total: 1400,
      items: [{ name: 'Pan', qty: 2, price: 700 }],
      userName: 'Ana',
    });
    expect(sale).toMatchObject({
      id: 'V-250314-AAA',
      method: 'efectivo',
      payments: [{ method: 'efectivo', amount: 1400 }],
      voided: false,
      customerId: null,
      shiftId: null,
      items: [{ name: 'Pan', qty: 2, price: 700, cost: 0, kind: 'product', refId: null, components: [] }],
    });
  });

  it('keeps voided sales voided', () => {
    expect(normSale('x', { voided: true, total: 5 }).voided).toBe(true);
  });
});

describe('normSettings', () => {
  it('a document holding only the shop name reads with every default', () => {
    expect(normSettings({ shopName: 'Kiosco Sol' })).toEqual({
      shopName: 'Kiosco Sol',
      minComboMargin: 10,
      dailyGoal: 0,
      deliveryFee: 0,
      deliveryZone: '',
      shopPhone: '',
      blindCount: true,
      logo: '',
      scaleLabel: 'precio',
    });
  });

  it.each([
    ['absent document', undefined, { dailyGoal: 0, blindCount: true }],
    ['stored false stays false', { blindCount: false }, { blindCount: false }],
    ['null takes the default', { deliveryFee: null }, { deliveryFee: 0 }],
    ['number as text', { dailyGoal: '50000' }, { dailyGoal: 50000 }],
    ['unusable number', { dailyGoal: 'mucho' }, { dailyGoal: 0 }],
    ['unusable boolean', { blindCount: 'no' }, { blindCount: true }],
    ['unknown keys kept', { theme: 'x' }, { theme: 'x' }],
  ])('%s', (_case, doc, expected) => {
    expect(normSettings(doc)).toMatchObject(expected);
  });
});

describe('normAdmins', () => {
  it.each([
    [undefined, []],
    [{}, []],
    [{ ids: 'x' }, []],
    [{ ids: ['a', 2, 'b'] }, ['a', 'b']],
  ])('%j reads as %j', (doc, ids) => {
    expect(normAdmins(doc)).toEqual(ids);
  });
});
