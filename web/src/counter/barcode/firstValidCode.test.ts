import { describe, expect, it } from 'vitest';
import { firstValidCode, type Attempt } from './firstValidCode';

const fails: Attempt = () => Promise.reject(new Error('decoder broke'));

describe('firstValidCode', () => {
  it.each<[string, Attempt[], string | null]>([
    ['the first attempt that reads a valid code', [() => [], () => ['96385074'], () => ['7790001000019']], '96385074'],
    ['skips texts that fail the validity check', [() => ['7790001000011', 'A1', ' 7790001000019 ']], '7790001000019'],
    ['moves on after a failing decoder', [fails, () => { throw new Error('sync failure'); }, async () => ['AB-12']], 'AB-12'],
    ['none when nothing reads', [() => [], async () => ['x']], null],
    ['none without attempts', [], null],
  ])('%s', async (_name, attempts, expected) => {
    expect(await firstValidCode(attempts)).toBe(expected);
  });

  it('stops at the first valid code', async () => {
    let later = 0;
    await firstValidCode([() => ['96385074'], () => { later++; return []; }]);
    expect(later).toBe(0);
  });
});
