import { describe, expect, it } from 'vitest';
import { filterAlong, mapAlong } from './along';
import { seededRandom } from '../../data/seededRandom';

interface Item {
  n: number;
  voided: boolean;
}

let made = 0;
const item = (voided = false): Item => ({ n: made++, voided });
const many = (count: number) => Array.from({ length: count }, (_, i) => item(i % 7 === 3));

// What a window of records goes through: the change of the list, then both ways of working it out again.
const CHANGES: [string, (list: Item[], rnd: () => number) => Item[]][] = [
  ['a new item on top, the last one cut by the limit', (l) => [item(), ...l.slice(0, -1)]],
  ['a new item in the middle', (l) => [...l.slice(0, 40), item(), ...l.slice(40)]],
  ['one item removed', (l) => [...l.slice(0, 10), ...l.slice(11)]],
  ['the first and the last removed', (l) => l.slice(1, -1)],
  ['several removed together (a removal of a period)', (l) => [...l.slice(0, 20), ...l.slice(45)]],
  ['one replaced (voided, edited)', (l) => l.map((x, i) => (i === 17 ? item(!x.voided) : x))],
  ['one moved (its time edited)', (l) => [l[30] as Item, ...l.slice(0, 30), ...l.slice(31)]],
  ['a burst of new ones', (l) => [...many(9), ...l]],
  ['everything new (a reload)', (l) => many(l.length)],
  ['emptied', () => []],
  ['random edits', (l, rnd) => {
    const out = [...l];
    for (let k = 0; k < 6; k++) {
      const at = Math.floor(rnd() * (out.length + 1));
      const r = rnd();
      if (r < 0.4) out.splice(at, 0, item(rnd() < 0.3));
      else if (r < 0.7) out.splice(at, 1);
      else if (at < out.length) out[at] = item(rnd() < 0.5);
    }
    return out;
  }],
];

describe('worked out along the list of before', () => {
  it.each(CHANGES)('gives what a whole new pass gives: %s', (_, change) => {
    const rnd = seededRandom(11);
    // As a reader of records does, `make` gives the same result for the same item.
    const results = new Map<Item, { of: Item }>();
    const make = (x: Item) => results.get(x) ?? results.set(x, { of: x }).get(x)!;
    let list = many(120);
    let mapped = list.map(make);
    let kept = list.filter((x) => !x.voided);
    for (let round = 0; round < 5; round++) {
      const next = change(list, rnd);
      const asked = new Set<Item>();
      const nextMapped = mapAlong(list, mapped, next, (x) => (asked.add(x), make(x)));
      const nextKept = filterAlong(list, kept, next, (x) => (asked.add(x), !x.voided));
      expect(nextMapped.map((m) => m.of)).toEqual(next);
      expect(nextKept).toEqual(next.filter((x) => !x.voided));
      nextMapped.forEach((m, i) => expect(m).toBe(make(next[i] as Item)));
      // Items of before are asked about only while the list of before is lost (after a few removed or moved together).
      const old = new Set(list);
      expect([...asked].filter((x) => old.has(x)).length).toBeLessThanOrEqual(2 * 5);
      list = next;
      mapped = nextMapped;
      kept = nextKept;
    }
  });

  it('asks only about the new item when one joins a window of 5,000', () => {
    const list = many(5000);
    const mapped = list.map((x) => ({ of: x }));
    const kept = list.filter((x) => !x.voided);
    const next = [item(), ...list.slice(0, -1)];
    let asked = 0;
    mapAlong(list, mapped, next, (x) => (asked++, { of: x }));
    filterAlong(list, kept, next, (x) => (asked++, !x.voided));
    expect(asked).toBe(2);
  });
});
