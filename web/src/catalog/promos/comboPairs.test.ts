import { describe, expect, it } from 'vitest';
import { comboPairs, pairScore, type PairProduct } from './comboPairs';

const TODAY = new Date(2025, 2, 14, 10, 0); // 14 March 2025, local time

function inDays(n: number): string {
  const d = new Date(2025, 2, 14 + n);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

function product(id: string, over: Partial<PairProduct> & { days?: number } = {}): PairProduct {
  const { days, ...rest } = over;
  return { id, category: 'Almacén', price: 1000, stock: 10, expiry: days === undefined ? '' : inDays(days), ...rest };
}

const pairIds = (products: PairProduct[]) => comboPairs(products, TODAY).map((p) => `${p.expiring.id}+${p.partner.id}`);

describe('combo suggestions', () => {
  it.each([
    ['soonest first', [product('e10', { days: 10 }), product('e2', { days: 2 }), product('p')], ['e2+p', 'e10+p']],
    ['today is a candidate, yesterday never', [product('old', { days: -1 }), product('hoy', { days: 0 }), product('p')], ['hoy+p']],
    ['stock 0 is never suggested', [product('e', { days: 10, stock: 0 }), product('p')], []],
    ['30 days is a candidate, 31 a partner', [product('e', { days: 30 }), product('p', { days: 31 })], ['e+p']],
    ['partners need 3 units', [product('e', { days: 5 }), product('p2', { stock: 2 }), product('p3', { stock: 3 })], ['e+p3']],
    ['no pool, no pair', [product('e', { days: 5 }), product('f', { days: 6 })], []],
    ['an expiring product priced 0 is left out', [product('e', { days: 5, price: 0 }), product('p')], []],
    ['a partner priced 0 or less is left out', [product('e', { days: 5 }), product('free', { price: 0 }), product('neg', { price: -5 }), product('p', { stock: 3, category: 'Almacén', price: 9000 })], ['e+p']],
    ['ties keep the pool order', [product('e', { days: 5 }), product('a'), product('b')], ['e+a']],
    ['another category scores 1 more', [product('e', { days: 5 }), product('a'), product('b', { category: 'Bebidas' })], ['e+b']],
    ['a similar price wins', [product('e', { days: 5 }), product('far', { price: 5000 }), product('near', { price: 1200 })], ['e+near']],
  ])('%s', (_name, products, want) => {
    expect(pairIds(products)).toEqual(want);
  });

  it('uses only the first 12 candidates', () => {
    const expiring = Array.from({ length: 14 }, (_, i) => product(`e${i}`, { days: i }));
    const pairs = comboPairs([...expiring, product('p'), product('q')], TODAY);
    expect(pairs.map((p) => p.expiring.id)).toEqual(expiring.slice(0, 12).map((p) => p.id));
    expect(pairs[3]?.days).toBe(3);
  });

  it('gives a second expiring product the same partner only while it still scores best after the 0.7 penalty', () => {
    const e1 = product('e1', { days: 1 });
    const e2 = product('e2', { days: 2 });
    // best: another category and full stock (2.0); next: same category and full stock (1.0)
    const best = product('best', { category: 'Bebidas', stock: 30 });
    const next = product('next', { stock: 30 });
    expect(pairIds([e1, e2, best, next])).toEqual(['e1+best', 'e2+best']); // 2.0 − 0.7 = 1.3 > 1.0
    const close = product('close', { stock: 30, category: 'Lácteos', price: 1100 }); // 2 − 0.4 × ln 1.1 ≈ 1.96
    expect(pairIds([e1, e2, best, close])).toEqual(['e1+best', 'e2+close']);
  });

  it('scores as stock, category, price and uses say', () => {
    const e = product('e');
    expect(pairScore(product('p', { stock: 15 }), e, 0)).toBeCloseTo(0.5, 12);
    expect(pairScore(product('p', { stock: 60, category: 'Bebidas' }), e, 1)).toBeCloseTo(1.3, 12);
    expect(pairScore(product('p', { price: 2000 }), e, 0)).toBeCloseTo(1 / 3 - 0.4 * Math.LN2, 12);
  });
});
