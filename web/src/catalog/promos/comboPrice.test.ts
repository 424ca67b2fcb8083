import { describe, expect, it } from 'vitest';
import { cardFigures, comboFigures, discountPercent } from './comboPrice';

const cola = { price: 1800, cost: 1200 };
const alfajor = { price: 700, cost: 450 };

describe('combo price', () => {
  it('follows the worked example: 1800 + 700, costs 1200 + 450, minimum margin 10, discount 25', () => {
    expect(comboFigures([cola, alfajor], 25, 10)).toEqual({
      list: 2500,
      cost: 1650,
      floor: 1820, // 1815 up to the next ten
      price: 1880, // 1875 up to the next ten
      profit: 230,
      realDiscount: 25, // 24.8
      margin: 14, // 13.9
      maxDiscount: 27, // 27.2
    });
  });

  it.each([
    // products, discount, minimum margin, floor, price, maximum discount
    ['a cost of 900 at 10% floors at 990, not 1000', [{ price: 1200, cost: 900 }], 0, 10, 990, 1200, 17],
    ['a list of 1000 over a floor of 900 leaves exactly 10%', [{ price: 1000, cost: 900 }], 10, 0, 900, 900, 10],
    ['the discount never goes under the floor', [{ price: 1000, cost: 900 }], 30, 0, 900, 900, 10],
    ['a floor at the list leaves no discount', [cola, alfajor], 25, 52, 2510, 2500, 0],
    ['a floor above the list keeps the list price', [cola, alfajor], 25, 200, 4950, 2500, 0],
    ['an odd list keeps its price when nothing is taken off', [{ price: 1805, cost: 1000 }], 0, 10, 1100, 1805, 39],
    ['costs with cents', [{ price: 1000, cost: 409.09 }, { price: 500, cost: 0.91 }], 0, 10, 460, 1500, 69],
  ])('%s', (_name, products, discount, margin, floor, price, max) => {
    const got = comboFigures(products, discount, margin);
    expect({ floor: got.floor, price: got.price, maxDiscount: got.maxDiscount }).toEqual({ floor, price, maxDiscount: max });
  });

  it.each([
    [25, 25, 1880],
    [40, 27, 1830], // held to the maximum: 1825 up to 1830, still above the floor of 1820
    [-5, 0, 2500],
  ])('a card asking for %s%% uses %s%% and charges %s', (wanted, used, price) => {
    const got = cardFigures([cola, alfajor], wanted, 10);
    expect([got.discount, got.price]).toEqual([used, price]);
    expect(got.price).toBeGreaterThanOrEqual(got.floor);
  });

  it.each([
    [2500, 1880, 25],
    [1000, 905, 10], // 9.5 rounds upward
    [0, 0, 0],
    [1000, 1000, 0],
  ])('list %s sold at %s is %s%% off', (list, price, off) => {
    expect(discountPercent(list, price)).toBe(off);
  });
});
