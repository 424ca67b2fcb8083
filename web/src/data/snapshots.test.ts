import { describe, expect, it } from 'vitest';
import { documentSnapshot, querySnapshot, storedData } from './snapshots';

describe('snapshots', () => {
  it('hand screens a copy, and the application’s own readers the stored document', () => {
    const doc = { name: 'Yerba', tags: ['x'] };
    const [snap] = querySnapshot([['products/p1', doc]]).docs;
    expect(snap?.data()).toEqual(doc);
    expect(snap?.data()).not.toBe(doc);
    expect(storedData(snap!)).toBe(doc);
    expect(storedData(documentSnapshot('products/none', undefined, false))).toBeUndefined();
  });
});
