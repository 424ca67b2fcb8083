import { describe, expect, it } from 'vitest';
import { amountOrFail, readAmount } from './amount';

describe('amounts as people type them', () => {
  it.each([
    ['1500', 1500],
    ['1.500', 1500],
    ['1.500.000', 1500000],
    ['1500,50', 1500.5],
    ['1.500,50', 1500.5],
    ['$ 1.500,50', 1500.5],
    ['$1.500', 1500],
    ['$\u00a01.500', 1500],
    [' 250 ', 250],
    ['1500.50', 1500.5],
    ['1.5', 1.5],
    ['0,500', 0.5],
    ['0.500', 0.5],
    ['1,500.50', 1500.5],
    ['1,500,000', 1500000],
    ['1,500', 1.5], // a lone comma is the decimal mark, three digits after it too
    ['$ 12,000', 12],
    ['1,125', 1.125],
    ['2.100', 2100], // a lone point before exactly three digits groups thousands
    ['1.50', 1.5], // before any other count of digits it is a decimal point
    ['1234.567', 1234.567], // four digits before it cannot be a group
    ['+5', 5],
    [',5', 0.5],
    ['1500,', 1500], // still being typed
    ['-200', -200],
    ['-$ 1.500', -1500],
    ['', 0],
    ['   ', 0],
    [null, 0],
    [undefined, 0],
    [2500, 2500],
  ])('%j reads %d', (typed, value) => {
    expect(readAmount(typed)).toEqual({ ok: true, value });
  });

  it.each([
    ['abc', '“abc” no es un monto: escribilo como 1.500 o 1500,50.'],
    ['1.50.0', '“1.50.0” no es un monto: escribilo como 1.500 o 1500,50.'],
    ['1,5,0', '“1,5,0” no es un monto: escribilo como 1.500 o 1500,50.'],
    ['12a', '“12a” no es un monto: escribilo como 1.500 o 1500,50.'],
    ['1e400', '“1e400” no es un monto: escribilo como 1.500 o 1500,50.'],
  ])('%j is refused with a message', (typed, message) => {
    expect(readAmount(typed)).toEqual({ ok: false, message });
  });

  it('a failure inside an action carries the message', () => {
    expect(() => amountOrFail('mil')).toThrow(expect.objectContaining({ message: '“mil” no es un monto: escribilo como 1.500 o 1500,50.' }));
    expect(readAmount(Number.NaN, 'una cantidad')).toEqual({ ok: false, message: 'NaN no es una cantidad.' });
  });
});
