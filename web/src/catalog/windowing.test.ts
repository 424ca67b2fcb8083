import { describe, expect, it } from 'vitest';
import { rowWindow } from './windowing';

describe('rowWindow', () => {
  it.each([
    ['top of a long list', 0, 500, 50, 5000, { start: 0, end: 18, before: 0, after: 4982 * 50 }],
    ['scrolled', 5000, 500, 50, 5000, { start: 92, end: 118, before: 92 * 50, after: 4882 * 50 }],
    ['short list', 0, 500, 50, 3, { start: 0, end: 3, before: 0, after: 0 }],
    ['past the end', 999999, 500, 50, 10, { start: 10, end: 10, before: 500, after: 0 }],
  ])('%s', (_name, top, height, row, count, want) => {
    expect(rowWindow(top, height, row, count)).toEqual(want);
  });
});
