import { describe, expect, it } from 'vitest';
import { comboHold, offeredCombos, readCombo, type ComboProduct } from './combo';

const NOW = new Date(2025, 2, 14, 10, 0); // 14 March 2025

const products: Record<string, ComboProduct> = {
  cola: { name: 'Gaseosa', stock: 5, expiry: '', price: 1650 },
  alfajor: { name: 'Alfajor', stock: 1, expiry: '2025-03-20', price: 1100 },
  pan: { name: 'Pan', stock: 9, expiry: '2025-03-13', price: 500 },
  hoy: { name: 'Yogur', stock: 2, expiry: '2025-03-14', price: 900 },
};
const lookup = (id: string) => products[id];

const combo = (over: Record<string, unknown> = {}) =>
  readCombo({
    id: 'k1',
    name: 'Gaseosa + Alfajor',
    list: 2500,
    price: 1880,
    cost: 1650,
    validUntil: '2025-03-20',
    components: [
      { productId: 'cola', qty: 1 },
      { productId: 'alfajor', qty: 1 },
    ],
    active: true,
    ...over,
  });

describe('combos offered at the counters', () => {
  it.each([
    ['active, in stock, before its last day', {}, null],
    ['on its last day', { validUntil: '2025-03-14' }, null],
    ['past its last day, even with stock', { validUntil: '2025-03-13' }, { kind: 'ended' }],
    ['without an end day', { validUntil: '' }, null],
    ['paused', { active: false }, { kind: 'paused' }],
    ['a component needs more than the stock', { components: [{ productId: 'alfajor', qty: 2 }] }, { kind: 'short', name: 'Alfajor' }],
    ['a component was deleted', { components: [{ productId: 'gone', qty: 1 }] }, { kind: 'missing' }],
    ['a component expired yesterday', { components: [{ productId: 'pan', qty: 1 }], validUntil: '' }, { kind: 'expired', name: 'Pan' }],
    ['a component expires today', { components: [{ productId: 'hoy', qty: 2 }] }, null],
    ['no components', { components: [] }, { kind: 'empty' }],
    ['a quantity below 1 counts as 1', { components: [{ productId: 'alfajor', qty: 0.5 }, { productId: 'hoy', qty: 0 }] }, null],
    ['a quantity below 1 still needs a unit in stock', { components: [{ productId: 'alfajor', qty: -3 }, { productId: 'gone', qty: 0 }] }, { kind: 'missing' }],
  ])('%s', (_name, over, hold) => {
    expect(comboHold(combo(over), lookup, NOW)).toEqual(hold);
  });

  it('reads stored combos leniently', () => {
    expect(readCombo({ id: 'x', price: '900', components: [{ productId: 'cola', qty: 0 }, { qty: 1 }, 'pan'], validUntil: 'pronto' })).toEqual({
      id: 'x',
      name: 'Combo',
      list: 0,
      price: 900,
      cost: 0,
      validUntil: '',
      components: [{ productId: 'cola', qty: 1 }],
      active: true,
    });
  });

  it('keeps the stored order of the offered ones', () => {
    const records = [
      { id: 'b', components: [{ productId: 'cola', qty: 1 }] },
      { id: 'paused', active: false, components: [{ productId: 'cola', qty: 1 }] },
      { id: 'a', components: [{ productId: 'hoy', qty: 1 }] },
    ];
    expect(offeredCombos(records, lookup, NOW).map((c) => c.id)).toEqual(['b', 'a']);
  });

  it('strikes through what the products cost apart now, not when the combo was made', () => {
    const raised = (id: string) => (id === 'cola' ? { ...products.cola!, price: 1815 } : products[id]);
    const [offered] = offeredCombos([{ id: 'k', list: 2750, components: [{ productId: 'cola', qty: 2 }, { productId: 'alfajor', qty: 1 }] }], raised, NOW);
    expect(offered?.list).toBe(2 * 1815 + 1100);
  });
});
