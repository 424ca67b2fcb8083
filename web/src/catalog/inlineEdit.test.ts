import { describe, expect, it } from 'vitest';
import { inlineValue } from './inlineEdit';

describe('inlineValue', () => {
  it.each([
    ['name', 'Pan', ' Pan ', undefined],
    ['name', 'Pan', '  ', undefined],
    ['name', 'Pan', 'Pan lactal', 'Pan lactal'],
    ['category', 'Almacén', '', ''],
    ['cost', 500, '', 0],
    ['cost', 500, '-1', undefined],
    ['cost', 500, 'abc', undefined],
    ['cost', 500, '500', undefined],
    ['cost', 500, '520.5', 520.5],
    ['price', 900, '', undefined],
    ['price', 900, '0', undefined],
    ['price', 900, '950', 950],
  ] as const)('%s %j typed %j → %j', (field, old, typed, want) => {
    expect(inlineValue(field, old, typed)).toBe(want);
  });
});
