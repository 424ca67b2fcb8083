import { describe, expect, it } from 'vitest';
import { periodFigures, type PeriodFigures } from '../figures';
import { fitted } from './canvasPieces';
import { dayPictureHeight } from './dayPicture';
import { monthPictureHeight } from './monthPicture';

const empty = periodFigures({ sales: [], expenses: [], withdrawals: [], accountMoves: [], purchases: [] }, '2025-03');
const categories = (n: number) => Object.fromEntries(Array.from({ length: n }, (_, i) => [`Categoría ${i}`, 100 * (i + 1)]));
const top = (n: number) => Array.from({ length: n }, (_, i) => ({ name: `P${i}`, qty: 1, revenue: 10 }));
const month = (f: Partial<PeriodFigures>) => ({ ...empty, ...f });

describe('picture heights', () => {
  it.each([
    ['with profit, two rows of tiles', true, 1540 + 196],
    ['without profit, one row', false, 1540],
  ])('the day picture %s', (_name, showProfit, height) => {
    expect(dayPictureHeight(showProfit)).toBe(height);
  });

  it.each([
    ['an empty month', month({}), 1910],
    ['four categories', month({ byCategory: categories(4) }), 1910],
    ['seven categories', month({ byCategory: categories(7) }), 1910 + 3 * 92],
    ['seven categories and own use', month({ byCategory: categories(7), ownCost: 1 }), 1910 + 3 * 92 + 50],
    ['own use of nothing', month({ ownCost: 0 }), 1910],
    ['five best sellers', month({ byCategory: categories(2), top: top(5) }), 1910 + 5 * 52],
    ['everything', month({ byCategory: categories(7), ownCost: 10, top: top(3) }), 1910 + 3 * 92 + 50 + 3 * 52],
  ])('the month picture of %s', (_name, f, height) => {
    expect(monthPictureHeight(f)).toBe(height);
  });
});

describe('texts cut to a width', () => {
  // Each character 10 px wide.
  const ruler = { measureText: (s: string) => ({ width: Array.from(s).length * 10 }) as TextMetrics };
  it.each([
    ['Yerba', 50, 'Yerba'],
    ['Yerba mate', 50, 'Yerb…'],
    ['Alfajor triple', 60, 'Alfaj…'],
    ['Té', 5, '…'],
    ['ñandú 🧉 mate', 80, 'ñandú 🧉…'],
  ])('%s in %i px reads %s', (text, max, shown) => {
    expect(fitted(ruler, text, max)).toBe(shown);
  });
});
