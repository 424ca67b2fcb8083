import { describe, expect, it } from 'vitest';
import { openingFund } from './openingFund';

const net: Record<string, number> = { '2025-03-02': 4000, '2025-03-03': 0, '2025-03-04': -1500 };
const cashNetOf = (d: string) => net[d] ?? 0;

describe('the opening fund', () => {
  it.each([
    ['no closing before: nothing', [], '2025-03-05', { amount: 0, from: null, unclosed: [] }],
    [
      'the day after a counted closing: the counted cash',
      [{ id: '2025-03-04', counted: 12000, cashFinal: 12500 }],
      '2025-03-05',
      { amount: 12000, from: '2025-03-04', unclosed: [] },
    ],
    [
      'after a closing with nothing counted: its expected cash',
      [{ id: '2025-03-04', counted: null, cashFinal: 12500 }],
      '2025-03-05',
      { amount: 12500, from: '2025-03-04', unclosed: [] },
    ],
    [
      'unclosed days between: their cash is carried and they are named',
      [{ id: '2025-03-01', counted: 10000, cashFinal: 9000 }, { id: '2025-02-20', counted: 1 }],
      '2025-03-05',
      { amount: 12500, from: '2025-03-01', unclosed: ['2025-03-02', '2025-03-04'] },
    ],
    [
      'a day already closed keeps its own fund',
      [{ id: '2025-03-05', opening: 777, counted: 5000 }, { id: '2025-03-01', counted: 10000 }],
      '2025-03-05',
      { amount: 777, from: null, unclosed: [] },
    ],
  ])('%s', (_, closings, day, expected) => {
    expect(openingFund(day, closings, cashNetOf)).toEqual(expected);
  });
});
