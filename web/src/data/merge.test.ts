import { describe, expect, it } from 'vitest';
import { addAmounts, mergeDoc } from './merge';

describe('mergeDoc', () => {
  it.each([
    [
      'nested objects merge, arrays replace, null is kept',
      { a: { x: 1, y: 2 }, b: [1, 2] },
      { a: { y: 3 }, b: [9], c: null },
      { a: { x: 1, y: 3 }, b: [9], c: null },
    ],
    ['at any depth', { a: { b: { c: 1, d: 1 } } }, { a: { b: { d: 2 } } }, { a: { b: { c: 1, d: 2 } } }],
    ['an object replaces a scalar', { a: 5 }, { a: { k: 1 } }, { a: { k: 1 } }],
    ['a scalar replaces an object', { a: { k: 1 } }, { a: 5 }, { a: 5 }],
    ['an object replaces null', { a: null }, { a: { k: 1 } }, { a: { k: 1 } }],
    ['no field is removed', { a: 1, b: 2 }, {}, { a: 1, b: 2 }],
    ['data that is not an object changes nothing', { a: 1 }, 7, { a: 1 }],
    ['an array as data changes nothing', { a: 1 }, [1, 2], { a: 1 }],
    // The browser's one difference from the server, which would store {k: 1}.
    ['a present array meeting an object keeps its elements by index', { a: [1] }, { a: { k: 1 } }, { a: { 0: 1, k: 1 } }],
    ['…at any depth', { a: { b: ['x', 'y'] } }, { a: { b: { z: true } } }, { a: { b: { 0: 'x', 1: 'y', z: true } } }],
  ])('%s', (_name, present, data, expected) => {
    const before = structuredClone(present);
    expect(mergeDoc(present, data)).toEqual(expected);
    expect(present).toEqual(before); // the stored document is never changed
  });

  it('shares nothing with the data it was given', () => {
    const data = { a: { list: [1, { z: 1 }] } };
    const out = mergeDoc({}, data);
    data.a.list.push(3);
    expect(out).toEqual({ a: { list: [1, { z: 1 }] } });
  });

  it('keeps a "__proto__" key as a field, not as the prototype', () => {
    const data = JSON.parse('{"__proto__":{"polluted":true},"a":1}') as unknown;
    const out = mergeDoc({}, data);
    expect(Object.keys(out)).toEqual(['__proto__', 'a']);
    expect((out as Record<string, unknown>).polluted).toBeUndefined();
    expect(JSON.stringify(out)).toBe('{"__proto__":{"polluted":true},"a":1}');
  });
});

describe('addAmounts', () => {
  it.each([
    ['adds to the present value', { stock: 40, name: 'Agua' }, { stock: -2 }, { stock: 38, name: 'Agua' }],
    ['several fields at once', { stock: 5, promoQty: 3 }, { stock: -2, promoQty: -2 }, { stock: 3, promoQty: 1 }],
    ['a missing field reads as 0', { name: 'Agua' }, { stock: 4 }, { name: 'Agua', stock: 4 }],
    ['a text reads as 0', { stock: '12' }, { stock: 1 }, { stock: 1 }],
    ['null reads as 0', { stock: null }, { stock: 2 }, { stock: 2 }],
    ['true reads as 0', { stock: true }, { stock: 2 }, { stock: 2 }],
    ['a result below 0 is stored as 0', { stock: 1 }, { stock: -3 }, { stock: 0 }],
    ['a missing field taken from stays 0', {}, { promoQty: -1 }, { promoQty: 0 }],
    ['kept to thousandths, without binary noise', { stock: 0.1 }, { stock: 0.2 }, { stock: 0.3 }],
    ['rounded to the nearest thousandth', { stock: 1 }, { stock: 0.0004 }, { stock: 1 }],
    ['…half a thousandth goes up', { stock: 1 }, { stock: 0.0005 }, { stock: 1.001 }],
    ['a tiny remainder below 0 is 0', { stock: 0.3 }, { stock: -0.3000001 }, { stock: 0 }],
    ['a present document that is not an object starts empty', 'x', { stock: 2 }, { stock: 2 }],
    ['an amount that is not a number changes nothing', { stock: 3 }, { stock: '2' }, { stock: 3 }],
    ['data that is not an object changes nothing', { stock: 3 }, 5, { stock: 3 }],
  ])('%s', (_name, present, amounts, expected) => {
    const before = structuredClone(present);
    const out = addAmounts(present, amounts);
    expect(out).toEqual(expected);
    expect(present).toEqual(before);
    if ('stock' in out) expect(Object.is(out.stock, -0)).toBe(false);
  });
});
