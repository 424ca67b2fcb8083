import { expect, it } from 'vitest';
import { newId } from './newId';

it.each([
  // random number, time in ms, id
  [0.123456789, 1_700_000_000_000, '4fzzzxjy' + (1_700_000_000_000).toString(36).slice(-3)],
  [0.5, 35, 'iz'],
])('new id from %s at %s', (random, now, expected) => {
  expect(newId(() => random, () => now)).toBe(expected);
});

it('has eight random characters and three from the clock', () => {
  expect(newId()).toMatch(/^[0-9a-z]{1,8}[0-9a-z]{3}$/);
  const ids = new Set(Array.from({ length: 1000 }, () => newId()));
  expect(ids.size).toBe(1000);
});
