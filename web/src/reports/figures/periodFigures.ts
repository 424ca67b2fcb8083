// The figures of a period from a list of records: the plain function behind
// every figure. The live index (dayIndex.ts) gives the same figures for the
// days the device holds without going through them again.
import { toNumber, toText } from '../../session/records/num';
import type { AccountMove, Expense, Purchase, Sale, WithId, Withdrawal } from '../../session/records/types';
import { combineDays } from './combine';
import { dayTotals, saleDayAndHour, type DayRecords } from './dayTotals';
import type { FigureRecords, PeriodFigures } from './types';

const DAY_TEXT = /^\d{4}-\d{2}-\d{2}/;

/**
 * The day a stored `date` names (its first ten characters), or '' when it
 * names none: such a record is in no day, so a month stays the sum of its days.
 */
export function dayOfDate(date: unknown): string {
  const text = toText(date);
  return DAY_TEXT.test(text) ? text.slice(0, 10) : '';
}

/** The day a purchase was paid (its day of payment, else its day); '' while it is owed. */
export function paidDayOf(p: { paid?: unknown; paidDate?: unknown; date?: unknown }): string {
  if (p.paid !== true) return '';
  return dayOfDate(p.paidDate) || dayOfDate(p.date);
}

/** What is owed to suppliers: every purchase not yet paid, whatever its day. */
export function owedOf(purchases: readonly { paid?: unknown; amount?: unknown }[]): number {
  let owed = 0;
  for (const p of purchases) if (p.paid !== true) owed += toNumber(p.amount);
  return owed;
}

interface DayLists {
  sales: WithId<Sale>[];
  expenses: WithId<Expense>[];
  withdrawals: WithId<Withdrawal>[];
  accountMoves: WithId<AccountMove>[];
  bought: WithId<Purchase>[];
  paid: WithId<Purchase>[];
}

/**
 * The figures of a day ("2025-03-05") or a month ("2025-03"): every record
 * whose day starts with the prefix, sales by their day on the shop's clock.
 * `owedSuppliers` defaults to what the given purchases still owe.
 */
export function periodFigures(records: FigureRecords, prefix: string, owedSuppliers = owedOf(records.purchases)): PeriodFigures {
  const days = new Map<string, DayLists>();
  const lists = (day: string): DayLists | undefined => {
    if (day === '' || !day.startsWith(prefix)) return undefined;
    let l = days.get(day);
    if (!l) days.set(day, (l = { sales: [], expenses: [], withdrawals: [], accountMoves: [], bought: [], paid: [] }));
    return l;
  };
  for (const s of records.sales) {
    const day = saleDayAndHour(s)?.day;
    if (day && !s.voided) lists(day)?.sales.push(s);
  }
  for (const e of records.expenses) lists(dayOfDate(e.date))?.expenses.push(e);
  for (const w of records.withdrawals) lists(dayOfDate(w.date))?.withdrawals.push(w);
  for (const m of records.accountMoves) lists(dayOfDate(m.date))?.accountMoves.push(m);
  for (const p of records.purchases) {
    lists(dayOfDate(p.date))?.bought.push(p);
    lists(paidDayOf(p))?.paid.push(p);
  }
  const totals = [...days.keys()]
    .sort()
    .reverse()
    .map((day) => dayTotals(day, days.get(day) as DayRecords));
  return combineDays(prefix, totals, owedSuppliers);
}
