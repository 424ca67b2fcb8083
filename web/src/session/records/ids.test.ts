import { describe, expect, it } from 'vitest';
import { dayNumber, deviceTag, freshDayNumber, newDeviceId, OWNER_ID, prefixedId, randomId } from './ids';

process.env.TZ = 'America/Argentina/Buenos_Aires';

const fixed = (...values: number[]) => {
  let i = 0;
  return () => values[i++ % values.length] as number;
};

describe('ids', () => {
  it.each([
    ['random id', randomId(fixed(0.123456789), 1741964709123), /^[0-9a-z]{11}$/],
    ['short random fraction is padded', randomId(fixed(0.5), 1741964709123), /^i0{6}[0-9a-z]{4}$/],
    ['product id', prefixedId('p', fixed(0.987654321), 1741964709123), /^p[0-9a-z]{11}$/],
    ['device id', newDeviceId(fixed(0.123456789, 0.5), 1741964709123), /^dev-[0-9a-z]{8}[0-9a-z]+$/],
    ['device id without storage', newDeviceId(fixed(0.123456789)), /^dev-[0-9a-z]{8}$/],
    ['device id from a zero random', newDeviceId(fixed(0)), /^dev-0{8}$/],
  ])('%s: %s', (_case, id, form) => {
    expect(id).toMatch(form);
  });

  it('random ids end with the time in base 36', () => {
    expect(randomId(fixed(0.25), 1741964709123).slice(-4)).toBe((1741964709123).toString(36).slice(-4));
  });

  it.each([
    // 23:30 on 31 March in Buenos Aires is already 1 April in UTC: the number keeps the local day.
    ['V', new Date('2025-04-01T02:30:00.000Z'), 0, 'V-250331-PC-000'],
    ['V', new Date('2025-03-14T15:00:00.000Z'), 0.99999, 'V-250314-PC-ZZZ'],
    ['O', new Date('2025-12-01T12:00:00.000Z'), 10 / 46656, 'O-251201-PC-00A'],
  ] as const)('%s number of %s', (prefix, day, r, number) => {
    expect(dayNumber(prefix, day, 'PC', fixed(r))).toBe(number);
  });

  it.each([
    ['the shop\'s PC', OWNER_ID, /^PC$/],
    ['a device', newDeviceId(fixed(0.123456789, 0.5), 1741964709123), /^[0-9A-Z]{3}$/],
    ['an id of another form', 'x', /^[0-9A-Z]{3}$/],
    ['an empty id', '', /^[0-9A-Z]{3}$/],
  ])('the tag of %s', (_case, userId, form) => {
    expect(deviceTag(userId)).toMatch(form);
    expect(deviceTag(userId)).toBe(deviceTag(userId)); // the device's own, every time
  });

  it('gives devices different tags, so their numbers never meet', () => {
    const ids = Array.from({ length: 200 }, (_, i) => newDeviceId(fixed((i + 1) / 211, (i + 7) / 223), 1741964709123 + i));
    const tags = new Set(ids.map(deviceTag));
    expect(tags.size).toBeGreaterThan(195);
    expect(tags.has('PC')).toBe(false);
  });
});

describe('freshDayNumber', () => {
  const day = new Date('2025-03-14T15:00:00.000Z');

  it('draws again while the number belongs to a stored sale', () => {
    const taken = new Set(['V-250314-PC-000', 'V-250314-PC-001']);
    const r = fixed(0, 1 / 46656, 2 / 46656);
    expect(freshDayNumber('V', day, 'PC', (id) => taken.has(id), r)).toBe('V-250314-PC-002');
  });

  it('walks the day when every draw collides, and never returns a taken number', () => {
    const taken = (id: string) => id !== 'V-250314-7F2-ZZZ';
    expect(freshDayNumber('V', day, '7F2', taken, fixed(0))).toBe('V-250314-7F2-ZZZ');
  });

  it('fails clearly when the day has no number left', () => {
    expect(() => freshDayNumber('V', day, 'PC', () => true, fixed(0))).toThrow();
  });
});
