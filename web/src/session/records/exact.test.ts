import { describe, expect, it } from 'vitest';
import { ceilTo, compare, exact, floorTo, minus, over, percentOf, roundHalfUp, sum, times, toNumber, withPercent } from './exact';

describe('exact decimals', () => {
  it.each([
    [900, 900n, 1n],
    [0.1, 1n, 10n],
    [-12.5, -125n, 10n],
    [1e-7, 1n, 10_000_000n],
    [1.5e21, 15n * 10n ** 20n, 1n],
    [Number.NaN, 0n, 1n],
    [Infinity, 0n, 1n],
  ])('%s reads as the decimal it prints as', (value, num, den) => {
    expect(exact(value)).toEqual({ num, den });
  });

  it('adds, subtracts, multiplies and divides without binary noise', () => {
    expect(toNumber(sum([0.1, 0.2]))).toBe(0.3);
    expect(toNumber(minus(1000, 900.1))).toBe(99.9);
    expect(toNumber(times(900, 1.1))).toBe(990);
    expect(compare(over(1, 3), 0.3333333333)).toBe(1);
    expect(compare(times(3, over(1, 3)), 1)).toBe(0);
  });

  it.each([
    // value, step, half up, ceil, floor
    [times(900, 1.1), 10, 990, 990, 990],
    [withPercent(900, 10), 10, 990, 990, 990],
    [withPercent(2500, -25), 10, 1880, 1880, 1870],
    [102.5, 1, 103, 103, 102],
    [-102.5, 1, -102, -102, -103],
    [percentOf(100, 1000), 1, 10, 10, 10],
    [percentOf(minus(1000, 900), 1000), 1, 10, 10, 10],
    [percentOf(680, 2500), 1, 27, 28, 27],
    [1714.285, 0.01, 1714.29, 1714.29, 1714.28],
    [1609.2, 50, 1600, 1650, 1600],
    [1625, 50, 1650, 1650, 1600],
  ])('%o to steps of %s', (value, step, half, up, down) => {
    expect(roundHalfUp(value, step)).toBe(half);
    expect(ceilTo(value, step)).toBe(up);
    expect(floorTo(value, step)).toBe(down);
  });

  it('refuses a division by zero and a step that is not above 0', () => {
    expect(() => over(1, 0)).toThrow(RangeError);
    expect(() => ceilTo(5, 0)).toThrow(RangeError);
  });
});
