// The records a tab lists: those of its month, from the per-day index; a
// person who sees only today's gets today's when the month holds today.
import { daysOf } from '../../reports/figures';
import { usePeriodRecords } from '../../reports/figures';
import type { PeriodRecords, RecordKind } from '../../reports/figures';

const NONE = { from: '9999-12-31', to: '9999-12-31' };

/** The month's records, or null while they come from the PC (loading) or when they could not be read. */
export function useMonthRecords(month: string, today: string, todayOnly: boolean, kind: RecordKind): { records: PeriodRecords | null; loading: boolean } {
  const range = !todayOnly ? daysOf(month) : today.startsWith(month) ? { from: today, to: today } : NONE;
  return usePeriodRecords(range.from, range.to, kind);
}

/** Newest first by day and then time (the day's text, a blank and the time). */
export function byDayAndTime<T extends { date?: unknown; time?: unknown }>(list: readonly T[]): T[] {
  const key = (r: T) => `${String(r.date ?? '')} ${String(r.time ?? '')}`;
  return [...list].sort((a, b) => (key(a) < key(b) ? 1 : key(a) > key(b) ? -1 : 0));
}
