import { describe, expect, it } from 'vitest';
import { setShopZone } from '../../session/records/zone';
import { dayMessage, listStep, longDate, pick, salutation, salutationAt, shareText } from './dayMessage';
import { BLESSINGS, GREETINGS, VERSES } from './greetingTexts';

process.env.TZ = 'America/Argentina/Buenos_Aires';

describe('the day’s message', () => {
  it('steps through 6, 9 and 41 entries by 5, 4 and 13, and by 1 when nothing is prime to the length', () => {
    expect([6, 9, 41, 2, 3, 1].map(listStep)).toEqual([5, 4, 13, 1, 2, 1]);
  });

  it('has the lists’ sizes and the verses grouped by theme in order', () => {
    expect([BLESSINGS.length, GREETINGS.length, VERSES.length]).toEqual([6, 9, 41]);
    const runs: [string, number][] = [];
    for (const v of VERSES) {
      const lastRun = runs.at(-1);
      if (lastRun && lastRun[0] === v.theme) lastRun[1]++;
      else runs.push([v.theme, 1]);
    }
    expect(runs).toEqual([
      ['trabajo', 8],
      ['bendición', 6],
      ['provisión', 7],
      ['fortaleza', 7],
      ['perseverancia', 7],
      ['gratitud', 6],
    ]);
    for (const v of VERSES.filter((x) => x.ref.startsWith('Salmo'))) expect(v.ref).toMatch(/^Salmo \d+ \(\d+\), \d+$/);
  });

  it('picks entry ((n + k) × step) mod L', () => {
    const list = ['a', 'b', 'c', 'd', 'e', 'f'];
    expect([0, 1, 2, 3].map((n) => pick(list, n, 2))).toEqual(['e', 'd', 'c', 'b']);
  });

  it('is the same for the whole day, wherever the device is, and all three change the next day', () => {
    setShopZone({ base: -180, changes: [] });
    try {
      const day = dayMessage('2025-03-14');
      expect(dayMessage('2025-03-14')).toEqual(day);
      const next = dayMessage('2025-03-15');
      expect(next.blessing).not.toBe(day.blessing);
      expect(next.greeting).not.toBe(day.greeting);
      expect(next.verse).not.toEqual(day.verse);
      // Day number 20161 (midnight in Argentina is 03:00 UTC): verse (20161 × 13) mod 41.
      expect(day.verse).toBe(VERSES[(20161 * 13) % 41]);
      expect(day.blessing).toBe(BLESSINGS[((20161 + 2) * 5) % 6]);
      expect(day.greeting).toBe(GREETINGS[((20161 + 1) * 4) % 9]);
    } finally {
      setShopZone(null);
    }
  });

  it.each([
    [0, 'Buenas noches'],
    [5, 'Buenas noches'],
    [6, 'Buen día'],
    [12, 'Buen día'],
    [13, 'Buenas tardes'],
    [19, 'Buenas tardes'],
    [20, 'Buenas noches'],
    [23, 'Buenas noches'],
  ])('at %i h the salutation is “%s”', (hour, words) => {
    expect(salutation(hour, '')).toBe(words);
    expect(salutation(hour, 'Ana')).toBe(`${words}, Ana`);
  });

  it.each([
    ['2025-03-14T08:59:00.000Z', 'Buenas noches'], // 05:59 in the shop
    ['2025-03-14T09:00:00.000Z', 'Buen día'], // 06:00
    ['2025-03-14T16:00:00.000Z', 'Buenas tardes'], // 13:00
    ['2025-03-14T23:00:00.000Z', 'Buenas noches'], // 20:00
  ])('at %s the shop’s hour gives “%s”', (instant, words) => {
    setShopZone({ base: -180, changes: [] });
    try {
      expect(salutationAt(new Date(instant), 'Marta')).toBe(`${words}, Marta`);
    } finally {
      setShopZone(null);
    }
  });

  it('writes the date in words and shares the verse with its reference and the thanks', () => {
    expect(longDate('2025-03-05')).toBe('miércoles 5 de marzo de 2025');
    expect(longDate('2024-12-31')).toBe('martes 31 de diciembre de 2024');
    const text = shareText({ blessing: 'x', greeting: 'Gracias.', verse: { text: 'Texto', ref: 'Salmo 23 (22), 1', theme: 'provisión' } });
    expect(text).toBe('“Texto”\n— Salmo 23 (22), 1\n\nGracias.');
  });
});
