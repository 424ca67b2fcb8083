import { describe, expect, it } from 'vitest';
import { fold } from './fold';

describe('fold', () => {
  it.each([
    ['Café', 'cafe'],
    ['CAFÉ MOLIDO', 'cafe molido'],
    ['Ñandú', 'nandu'],
    ['pingüino', 'pinguino'],
    ['Àçcèñtös', 'accentos'],
    ['Cafe\u0301', 'cafe'], // already decomposed
    ['7790001000019', '7790001000019'],
    ['  Espacios  ', '  espacios  '], // folding does not trim
    ['', ''],
  ])('fold(%j) is %j', (text, folded) => {
    expect(fold(text)).toBe(folded);
  });
});
