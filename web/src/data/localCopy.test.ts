import { describe, expect, it } from 'vitest';
import { LocalCopy, parentOf } from './localCopy';

describe('LocalCopy', () => {
  it.each([
    ['sales/V-1', 'sales'],
    ['sales/V-1/items/a', 'sales/V-1/items'],
    ['shop/settings', 'shop'],
    ['/x', ''],
    ['solo', null],
  ])('%s belongs to %s', (path, parent) => {
    expect(parentOf(path)).toBe(parent);
  });

  it('keeps collections apart and counts documents', () => {
    const copy = new LocalCopy();
    copy.replace({ 'a/1': 1, 'b/1': 2, 'a/2': 3, solo: 4 });
    expect([...copy.children('a').keys()]).toEqual(['a/1', 'a/2']);
    expect(copy.get('solo')).toBe(4);
    expect(copy.size).toBe(4);
    copy.set('a/3', 5);
    copy.set('a/1', 6);
    copy.delete('b/1');
    copy.delete('b/none');
    expect(copy.size).toBe(4);
    expect([...copy.entries()]).toEqual([['a/1', 6], ['a/2', 3], ['a/3', 5], ['solo', 4]]);
  });

  it('tells the changes of a collection since a version, while it still knows them', () => {
    const copy = new LocalCopy();
    copy.replace({ 'a/1': 1 });
    const start = copy.versionOf('a');
    expect(copy.changesSince('a', start)).toEqual([]);
    copy.set('a/2', 1);
    copy.set('b/1', 1); // another collection
    copy.delete('a/1');
    copy.set('a/2', 2);
    expect(copy.changesSince('a', start)).toEqual(['a/2', 'a/1', 'a/2']);
    const middle = copy.versionOf('a');
    copy.set('a/3', 1);
    expect(copy.changesSince('a', middle)).toEqual(['a/3']);
    expect(copy.changesSince('none', middle)).toEqual([]);

    for (let i = 0; i < 600; i++) copy.set(`a/${i}`, i);
    expect(copy.changesSince('a', start)).toBeUndefined(); // forgotten: read it all again
    expect(copy.changesSince('a', copy.versionOf('a'))).toEqual([]);

    const before = copy.versionOf('a');
    copy.replace({ 'a/1': 1 });
    expect(copy.versionOf('a')).not.toBe(before);
    expect(copy.changesSince('a', before)).toBeUndefined();
    expect(copy.changesSince('b', before)).toBeUndefined();
  });
});
