import { describe, expect, it } from 'vitest';
import { roundCents } from '../session/records/num';
import { typedNumber } from './typedNumber';

describe('typedNumber', () => {
  it.each([
    ['5000', 5000],
    [' 5000 ', 5000],
    ['', 0],
    ['abc', 0],
    ['1500,50', 1500.5],
    ['1500.50', 1500.5],
    ['1.500,50', 1500.5],
    ['1.500', 1500],
    ['$ 1.500', 1500],
    ['1,500', 1.5], // a lone comma is the decimal mark
    ['-200', -200],
    ['1e400', 0],
  ])('%j reads %d', (text, n) => {
    expect(typedNumber(text)).toBe(n);
  });

  it.each([
    [0.1 + 0.2, 0.3],
    [1300.004, 1300],
    [1300.005, 1300.01],
  ])('payment amounts round to cents: %d is %d', (n, rounded) => {
    expect(roundCents(n)).toBe(rounded);
  });
});
