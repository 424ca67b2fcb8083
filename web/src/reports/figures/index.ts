// The day and month figures, for every screen that shows money: the cash
// drawer, the reports and their pictures, the home page.
//
// In a screen:
//   const { figures, loading } = usePeriodFigures(day);        // "2025-03-05" or "2025-03"
//   const { records } = usePeriodRecords(from, to);            // the records of a range of days
//   session.periods.removalCounts({ from, to })                // what removing a period would take
// Days, months and hours are the shop PC's (session/records/clock.ts): a phone
// in another zone shows and closes the same day as the PC.
//
// As plain functions (tests, report pictures, anything with records in hand):
//   periodFigures(records, prefix)                             // the figures of a list of records
//   cashClosingFigures(day, count), monthClosingFigures(month) // what closeCash / closeMonth store
//
// Every figure covers the whole history: the days the device holds come from
// running per-day totals that each change of the copy updates, so today's or
// this month's figures cost the same after a year as on the first day; a
// period the device does not hold comes through the PeriodSource (periods.ts)
// and is computed by the same functions.
export type { FigureRecords, PeriodFigures, PeriodRecords, RecordKind, SellerFigures, TopProduct } from './types';
export { periodFigures, owedOf } from './periodFigures';
export { cashClosingFigures, closingOutdated, expectedCash, monthClosingFigures, type CashCount } from './closingRecords';
export { Periods, daysOf, type PeriodSource, type PeriodView } from './periods';
export { usePeriodFigures, usePeriodRecords } from './usePeriodFigures';
