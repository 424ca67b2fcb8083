import { describe, expect, it } from 'vitest';
import { computePack, initialPackPromo, marginOnCost, nextInternalCode, priceFromMargin, wholeMargin } from './pricing';

describe('price from margin and margin on cost', () => {
  it.each([
    [1000, 30, 1300],
    [1714.2857142857142, 40, 2400],
    [100, 2.5, 103], // 102.5 rounds up
    [0, 50, 0],
    ['', 50, 0],
    ['abc', 50, 0],
    [999, 100, 1998],
    [33.33, 50, 50], // 49.995 → 50
    [900, 10, 990],
    [1714.2857142857142, 5, 1800], // the unrounded unit cost of a pack of 12000 ÷ 7
    [99_999_999, 2.5, 102_499_999], // 102.499.998,975
  ])('cost %s + %s%% gives %s', (cost, percent, price) => {
    expect(priceFromMargin(cost, percent)).toBe(price);
  });

  it.each([
    [1000, 1300, 30],
    [1000, 1299, 29.9],
    [1000, 1294, 29.4],
    [0, 500, 0],
    [1000, 800, -20],
  ])('cost %s and price %s give %s%%', (cost, price, margin) => {
    expect(marginOnCost(cost, price)).toBeCloseTo(margin, 10);
  });

  it.each([
    [1000, 1299, 30], // keeps the +30% button lit
    [1000, 1294, 29],
    [2000, 2290, 15], // 14.5 exactly: binary arithmetic gives 14.499999999999998
    [200, 201, 1], // 0.5
    [1000, 800, -20],
    [0, 500, 0],
  ])('cost %s and price %s show a margin of %s%%', (cost, price, whole) => {
    expect(wholeMargin(cost, price)).toBe(whole);
  });
});

describe('pack computation', () => {
  const pack = { ...initialPackPromo, packOn: true, total: '12000', units: '7', bultos: '1', margin: '40' };
  it.each([
    ['pack of 7, one bulto, +40%', pack, '0', '0', { qty: 7, newPrice: 2400, pack: { total: 12000, units: 7, bultos: 1 }, promo: null }],
    ['bultos left empty count one', { ...pack, bultos: '' }, '0', '0', { qty: 7, newPrice: 2400, pack: { total: 12000, units: 7, bultos: 1 }, promo: null }],
    ['three bultos', { ...pack, bultos: '3' }, '0', '0', { qty: 21, newPrice: 2400, pack: { total: 12000, units: 7, bultos: 3 }, promo: null }],
    ['pack without margin keeps the given price', { ...pack, margin: '' }, '0', '0', { qty: 7, newPrice: 0, pack: { total: 12000, units: 7, bultos: 1 }, promo: null }],
    ['pack without units records nothing of the pack', { ...pack, units: '' }, '5', '100', { qty: 0, newPrice: 0, pack: null, promo: null }],
    ['typed quantity without a pack', initialPackPromo, '24.7', '150', { qty: 24, newPrice: 0, pack: null, promo: null }],
    ['promotion with units left empty covers the intake', { ...initialPackPromo, promoOn: true, promoPrice: '900' }, '24', '150', { qty: 24, newPrice: 0, pack: null, promo: { qty: 24, price: 900 } }],
    ['promotion units above the intake count as the intake', { ...initialPackPromo, promoOn: true, promoQty: '30', promoPrice: '900' }, '24', '150', { qty: 24, newPrice: 0, pack: null, promo: { qty: 24, price: 900 } }],
    ['promotion of part of the intake', { ...initialPackPromo, promoOn: true, promoQty: '6', promoPrice: '' }, '24', '150', { qty: 24, newPrice: 0, pack: null, promo: { qty: 6, price: 0 } }],
  ] as const)('%s', (_name, state, qty, cost, want) => {
    const got = computePack(state, qty, cost, 0);
    expect({ qty: got.qty, newPrice: got.newPrice, pack: got.pack, promo: got.promo }).toEqual(want);
  });

  it('records the unrounded unit cost of a pack, and the typed cost otherwise', () => {
    expect(computePack(pack, '0', '0', 0).cost).toBeCloseTo(12000 / 7, 12);
    expect(computePack(initialPackPromo, '3', '150.5', 0).cost).toBe(150.5);
  });
});

describe('next internal code', () => {
  it.each([
    [[], 'K0001'],
    [[{ internalCode: 'K0099' }], 'K0100'],
    [[{ internalCode: 'K12345' }, { internalCode: 'K0002' }], 'K12346'],
    [[{ barcode: 'k0007' }], 'K0008'], // a barcode stands in when there is no internal code
    [[{ internalCode: 'K12' }, { barcode: '7790001' }, { internalCode: 'KX001' }], 'K0001'],
    [[{ internalCode: 'K0005', barcode: 'K0900' }], 'K0901'], // both codes of a product are in use
    [[{ internalCode: 'PAN', barcode: 'K0001' }], 'K0002'],
    [[{ internalCode: ' k0003 ', barcode: '' }], 'K0004'],
  ])('%j gives %s', (products, want) => {
    expect(nextInternalCode(products)).toBe(want);
  });

  it('never hands out a code already in use', () => {
    const products: { internalCode: string }[] = [];
    for (let i = 0; i < 50; i++) products.push({ internalCode: nextInternalCode(products) });
    expect(new Set(products.map((p) => p.internalCode)).size).toBe(50);
    expect(products.at(-1)?.internalCode).toBe('K0050');
  });
});
