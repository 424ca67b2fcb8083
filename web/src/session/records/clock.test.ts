import { afterEach, describe, expect, it } from 'vitest';
import {
  addDays,
  addMonths,
  compactDay,
  dayAndHour,
  dayOfInstant,
  daysBetween,
  daysInMonth,
  dayStart,
  localDay,
  localTime,
  monthOf,
} from './clock';
import { fixedZone, offsetAt, setShopZone } from './zone';
import { dayTimeText, timeText } from '../format';
import { msToNextMidnight } from '../useLocalDay';

process.env.TZ = 'America/Argentina/Buenos_Aires';

describe('local days and times', () => {
  it.each([
    // A sale at 23:30 on 31 March (UTC-3) is stored as 1 April in UTC and belongs to 31 March.
    ['2025-04-01T02:30:00.000Z', '2025-03-31', '23:30', '2025-03', '250331'],
    ['2025-03-14T12:05:09.123Z', '2025-03-14', '09:05', '2025-03', '250314'],
    ['2024-12-31T23:59:59.999Z', '2024-12-31', '20:59', '2024-12', '241231'],
    ['2025-01-01T03:00:00.000Z', '2025-01-01', '00:00', '2025-01', '250101'],
  ])('%s is %s at %s', (instant, day, time, month, compact) => {
    const d = new Date(instant);
    expect(localDay(d)).toBe(day);
    expect(dayOfInstant(instant)).toBe(day);
    expect(localTime(d)).toBe(time);
    expect(timeText(instant)).toBe(time);
    expect(monthOf(dayOfInstant(instant))).toBe(month);
    expect(compactDay(d)).toBe(compact);
  });

  it.each([
    ['2025-03-14', 1, '2025-03-15'],
    ['2025-03-14', -1, '2025-03-13'],
    ['2025-03-31', 1, '2025-04-01'],
    ['2024-02-28', 1, '2024-02-29'],
    ['2024-12-31', 1, '2025-01-01'],
    ['2025-03-14', 300, '2026-01-08'],
  ])('%s plus %i days is %s', (day, n, result) => {
    expect(addDays(day, n)).toBe(result);
  });

  it.each([
    ['2025-04-01T02:30:00.000Z', '31/03 23:30', '23:30'],
    ['', '—', '—'],
    [null, '—', '—'],
    ['no es una fecha', '—', '—'],
  ])('instant %j shows as %s', (instant, dayTime, time) => {
    expect(dayTimeText(instant)).toBe(dayTime);
    expect(timeText(instant)).toBe(time);
  });

  it('reads bad instants as no day', () => {
    expect(dayOfInstant('')).toBe('');
    expect(dayOfInstant('ayer')).toBe('');
  });
});

describe("the shop's clock, not the device's", () => {
  // Central Europe in 2025: +60 until 30 March 01:00 UTC, then +120 until 26 October 01:00 UTC.
  const cet = { base: 60, changes: [[Date.UTC(2025, 2, 30, 1), 120], [Date.UTC(2025, 9, 26, 1), 60]] as const };

  afterEach(() => {
    setShopZone(null);
    process.env.TZ = 'America/Argentina/Buenos_Aires';
  });

  it('a device far from the shop counts days, hours and ticket days by the shop', () => {
    process.env.TZ = 'Asia/Tokyo';
    setShopZone(fixedZone(-180));
    const late = new Date('2025-04-01T02:30:00.000Z'); // 23:30 on 31 March in the shop, morning of 1 April in Tokyo
    expect([localDay(late), localTime(late), compactDay(late)]).toEqual(['2025-03-31', '23:30', '250331']);
    expect(dayOfInstant('2025-04-01T02:30:00.000Z')).toBe('2025-03-31');
    expect(dayAndHour(late.getTime())).toEqual({ day: '2025-03-31', hour: 23 });
    expect(dayStart('2025-03-31')).toBe(Date.parse('2025-03-31T03:00:00.000Z'));
    expect(msToNextMidnight(late)).toBe(30 * 60_000 + 1000);
  });

  it.each([
    ['2025-03-30T00:59:59.999Z', '2025-03-30', '01:59'],
    ['2025-03-30T01:00:00.000Z', '2025-03-30', '03:00'],
    ['2025-03-29T23:00:00.000Z', '2025-03-30', '00:00'],
    ['2025-10-25T21:59:59.999Z', '2025-10-25', '23:59'],
    ['2025-10-25T22:00:00.000Z', '2025-10-26', '00:00'],
    ['2025-10-26T01:00:00.000Z', '2025-10-26', '02:00'],
    ['2025-12-31T23:00:00.000Z', '2026-01-01', '00:00'],
  ])('summer time rules: %s is %s %s', (instant, day, time) => {
    setShopZone(cet);
    expect(dayOfInstant(instant)).toBe(day);
    expect(localTime(new Date(instant))).toBe(time);
  });

  it.each([
    ['2025-03-05T18:14:59.999Z', '2025-03-05'],
    ['2025-03-05T18:15:00.000Z', '2025-03-06'],
    ['2025-03-05T17:59:00.000Z', '2025-03-05'],
    ['2025-03-05T18:75:00.000Z', ''],
    ['2025-0x-05T18:15:00.000Z', ''],
    ['2025-03-05T18:15:00+00:00', '2025-03-06'],
  ])('an hour that spans the shop’s midnight (+05:45): %s is %j', (instant, day) => {
    setShopZone(fixedZone(345));
    expect(dayOfInstant('2025-03-05T18:00:00.000Z')).toBe('2025-03-05');
    expect(dayOfInstant(instant)).toBe(day);
  });

  it('a day starts at its midnight on either side of a change of offset', () => {
    setShopZone(cet);
    expect(dayStart('2025-03-30')).toBe(Date.parse('2025-03-29T23:00:00.000Z'));
    expect(dayStart('2025-03-31')).toBe(Date.parse('2025-03-30T22:00:00.000Z'));
    expect(dayStart('2025-10-27')).toBe(Date.parse('2025-10-26T23:00:00.000Z'));
    // 23 hours on the day the clocks go forward, 25 on the day they go back.
    expect(msToNextMidnight(new Date('2025-03-29T23:00:00.000Z'))).toBe(23 * 3_600_000 + 1000);
    expect(msToNextMidnight(new Date('2025-10-25T22:00:00.000Z'))).toBe(25 * 3_600_000 + 1000);
  });

  it('the offset follows the rules', () => {
    setShopZone(fixedZone(0));
    expect(offsetAt(0)).toBe(0);
    setShopZone(cet);
    expect([offsetAt(Date.UTC(2025, 0, 1)), offsetAt(Date.UTC(2025, 5, 1)), offsetAt(Date.UTC(2025, 11, 1))]).toEqual([60, 120, 60]);
  });
});

describe('calendar days and months', () => {
  it.each([
    ['2025-03', -1, '2025-02', 31],
    ['2025-01', -1, '2024-12', 31],
    ['2024-12', 1, '2025-01', 31],
    ['2024-02', 0, '2024-02', 29],
    ['2025-04', 10, '2026-02', 30],
  ])('%s moved %i months is %s (%i days in the first)', (month, n, moved, days) => {
    expect(addMonths(month, n)).toBe(moved);
    expect(daysInMonth(month)).toBe(days);
  });

  it.each([
    ['2025-03-14', '2025-03-14', 0],
    ['2025-03-14', '2025-03-15', 1],
    ['2025-03-15', '2025-03-14', -1],
    ['2024-02-28', '2024-03-01', 2],
    ['2025-03-29', '2025-03-31', 2],
  ])('from %s to %s: %i days', (from, to, n) => {
    expect(daysBetween(from, to)).toBe(n);
  });
});
