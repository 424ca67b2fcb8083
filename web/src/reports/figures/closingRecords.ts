// What the cash closing and the month closing store, from a period's figures,
// so that the card that closes and the archive that shows agree field by field.
import type { CashClosingFigures, MonthClosingFigures } from '../../session/actions/closings';
import type { PeriodFigures } from './types';

export interface CashCount {
  /** The opening fund in the drawer. */
  opening: number;
  /** Cash counted, or null when nothing was counted. */
  counted: number | null;
  /** The count was made blind (the expected cash was not looked at first). */
  blind: boolean;
}

/** The cash that should be in the drawer: the opening fund plus what the day added. */
export function expectedCash(opening: number, day: PeriodFigures): number {
  return opening + day.cashNet;
}

/** The record `closeCash` stores for a day. */
export function cashClosingFigures(day: PeriodFigures, count: CashCount): CashClosingFigures {
  const cashFinal = expectedCash(count.opening, day);
  return {
    sales: day.revenue,
    tickets: day.count,
    byMethod: { ...day.byMethod },
    cogs: day.cogs,
    gross: day.gross,
    expTotal: day.expTotal,
    cashExpenses: day.cashExpenses,
    ownCost: day.ownCost,
    drawn: day.drawn,
    net: day.net,
    cashSales: day.cashSales,
    cashNet: day.cashNet,
    fiado: day.fiado,
    cashPaid: day.cashPaid,
    opening: count.opening,
    cashFinal,
    counted: count.counted,
    diff: count.counted === null ? null : count.counted - cashFinal,
    blind: count.blind,
  };
}

/**
 * Whether the day's cash moved after it was closed (a sale, an expense or a
 * withdrawal recorded later): the stored count no longer matches the drawer
 * the card computes now, and its difference must not be read as a shortfall.
 */
export function closingOutdated(closing: Pick<CashClosingFigures, 'cashNet' | 'tickets'>, day: Pick<PeriodFigures, 'cashNet' | 'count'>): boolean {
  return Math.abs(day.cashNet - closing.cashNet) >= 0.005 || day.count !== closing.tickets;
}

/** The record `closeMonth` stores for a month. */
export function monthClosingFigures(month: PeriodFigures): MonthClosingFigures {
  return {
    revenue: month.revenue,
    cogs: month.cogs,
    gross: month.gross,
    expTotal: month.expTotal,
    ownCost: month.ownCost,
    net: month.net,
    count: month.count,
  };
}
