import { describe, expect, it } from 'vitest';
import { addDays, compactDay, dayOfInstant, localDay, localTime, monthOf } from './clock';
import { dayTimeText, timeText } from '../format';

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
