import { describe, expect, it } from 'vitest';
import { seededRandom } from '../../data/seededRandom';
import { keyStart, nameKey, surelyInOrder } from './nameKey';

const collator = new Intl.Collator('es', { numeric: true });

describe('order keys of product names', () => {
  it.each([
    // [first, second]: the collator puts the first before the second, and the key says so surely.
    ['Agua 2 L', 'Agua 10 L'],
    ['Nuez', 'Ñandú'],
    ['Nzz', 'Ñ'],
    ['Ñoqui 500g', 'Oliva'],
    ['Café', 'Cafetera'],
    ['agua', 'Agua 2'],
    ['Coca Cola', 'Coca-Cola'],
    ['Coca-Cola', 'Coca.Cola'],
    ['Leche 1,5 L', 'Leche 1.5 L'],
    ['Yerba (1 kg)', 'Yerba 1 kg'],
    ['Pan #1', 'Pan $1'],
    ['Vino 750', 'Vino Tinto'],
    ['x9', 'x10'],
  ])('%s before %s', (a, b) => {
    const [ka, kb] = [nameKey(a), nameKey(b)];
    expect(collator.compare(a, b)).toBeLessThan(0);
    expect(ka.sure && kb.sure && ka.key < kb.key).toBe(true);
  });

  it.each([
    ['case only', 'agua', 'Agua'],
    ['accents only', 'cafe', 'café'],
    ['leading zeros', 'Pan 02', 'Pan 2'],
  ])('leaves names that differ in %s to the collator', (_case, a, b) => {
    expect(nameKey(a).key).toBe(nameKey(b).key);
    expect(surelyInOrder([a, b], [nameKey(a), nameKey(b)])).toBe(false);
    expect(surelyInOrder([a, a], [nameKey(a), nameKey(a)])).toBe(true);
  });

  it.each(['Ølfilter', 'Alfajor 🍫', 'Vino 3°', 'Tab\tname', 'Código 12345678901234567'])('has no sure key for %s', (name) => {
    expect(nameKey(name).sure).toBe(false);
  });

  it('never calls an order sure that the collator does not share', () => {
    const random = seededRandom(21);
    const alphabet = [...'aAbBnNñÑoOzZáéÍüç0123456789  _-,;:!?.\'"()[]{}@*/\\&#%`^+<=>|~$'];
    const names = Array.from({ length: 3000 }, () =>
      Array.from({ length: 1 + Math.floor(random() * 6) }, () => alphabet[Math.floor(random() * alphabet.length)]).join(''),
    );
    let sure = 0;
    for (let i = 1; i < names.length; i++) {
      const [a, b] = [names[i - 1]!, names[i]!];
      const [ka, kb] = [nameKey(a), nameKey(b)];
      if (!ka.sure || !kb.sure || ka.key === kb.key) continue;
      sure += 1;
      expect([a, b, Math.sign(collator.compare(a, b))]).toEqual([a, b, ka.key < kb.key ? -1 : 1]);
    }
    expect(sure).toBeGreaterThan(2500);
    const sorted = names.map((name) => ({ name, order: nameKey(name) })).sort((x, y) => (x.order.key < y.order.key ? -1 : x.order.key > y.order.key ? 1 : 0));
    // Among 3,000 short names some differ only in case or accents.
    expect(surelyInOrder(sorted.map((x) => x.name), sorted.map((x) => x.order))).toBe(false);
  });

  it.each([
    ['Agua', 'agu'],
    ['ZAPALLO', 'zap'],
    ['Té', 't'],
    ['Pan 10', 'pan'],
    ['Ajo', 'ajo'],
    ['Yo', 'yo'],
    ['(x) y', nameKey('(x) y').key.slice(0, 3)],
    ['$ 1', nameKey('$ 1').key.slice(0, 2)],
    ['10 huevos', ''],
    ['Ñandú', ''],
  ])('tells the start of the key of %s without folding it', (name, start) => {
    expect(keyStart(name, 3)).toBe(start);
  });

  it('tells only a start the key has', () => {
    const random = seededRandom(7);
    const alphabet = [...'aAzZñÑáÍü09  _-,.(@/&$~\t'];
    for (let i = 0; i < 2000; i++) {
      const name = Array.from({ length: 1 + Math.floor(random() * 5) }, () => alphabet[Math.floor(random() * alphabet.length)]).join('');
      const start = keyStart(name, 3);
      expect([name, nameKey(name).key.startsWith(start)]).toEqual([name, true]);
    }
  });
});
