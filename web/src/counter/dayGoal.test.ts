import { describe, expect, it } from 'vitest';
import { dayGoal, soldToday } from './dayGoal';

const NBSP = /\u00a0/g;
const now = new Date(2025, 2, 31, 23, 30); // late on 31 March, local time

describe('day goal', () => {
  it('sums today’s sales that are not voided', () => {
    const at = (d: number, h: number) => new Date(2025, 2, d, h).toISOString();
    const sales = [
      { at: at(31, 9), total: 1000 },
      { at: at(31, 23), total: 500 },
      { at: at(31, 12), total: 9999, voided: true },
      { at: at(30, 23), total: 7000 },
      { at: at(32, 0), total: 8000 }, // 1 April
    ];
    expect(soldToday(sales, now)).toBe(1500);
  });

  it.each<[number, number, { percent: number; reached: boolean; figures: string; text: string } | null]>([
    [5000, 0, null],
    [2500, 10000, { percent: 25, reached: false, figures: '$ 2.500 / $ 10.000', text: '25% · faltan $ 7.500' }],
    [0, 10000, { percent: 0, reached: false, figures: '$ 0 / $ 10.000', text: '0% · faltan $ 10.000' }],
    [10000, 10000, { percent: 100, reached: true, figures: '$ 10.000 / $ 10.000', text: '¡Meta cumplida! $ 0 por encima.' }],
    [12500, 10000, { percent: 100, reached: true, figures: '$ 12.500 / $ 10.000', text: '¡Meta cumplida! $ 2.500 por encima.' }],
  ])('sold %d of a goal of %d', (sold, goal, expected) => {
    const bar = dayGoal(sold, goal);
    expect(bar && { ...bar, figures: bar.figures.replace(NBSP, ' '), text: bar.text.replace(NBSP, ' ') }).toEqual(expected);
  });
});
