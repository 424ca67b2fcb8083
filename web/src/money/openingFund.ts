// The cash the drawer starts a day with. Normally what was counted at the last
// closing (or what it expected, when nothing was counted). When days were left
// unclosed since, the cash that moved on them is carried too, and the card
// says so: a fund taken from an old closing alone would be silently wrong.
import { addDays } from '../session/records/clock';
import { toNumber } from '../session/records/num';

export interface ClosingLike {
  id: string;
  opening?: unknown;
  counted?: unknown;
  cashFinal?: unknown;
}

export interface OpeningFund {
  amount: number;
  /** The closing it starts from (its day), or null when there is none. */
  from: string | null;
  /** Days between that closing and the day, left unclosed, on which cash moved. */
  unclosed: string[];
}

/** What the drawer held when a closing was made: the counted cash, else the expected. */
export function closingCash(c: ClosingLike): number {
  return c.counted === null || c.counted === undefined || c.counted === '' ? toNumber(c.cashFinal) : toNumber(c.counted);
}

/**
 * The opening fund of `day`. A day already closed keeps the fund it was closed
 * with. `cashNetOf` gives the cash a day added to the drawer.
 */
export function openingFund(day: string, closings: readonly ClosingLike[], cashNetOf: (day: string) => number): OpeningFund {
  const own = closings.find((c) => c.id === day);
  if (own) return { amount: toNumber(own.opening), from: null, unclosed: [] };
  let previous: ClosingLike | undefined;
  for (const c of closings) if (c.id < day && (!previous || c.id > previous.id)) previous = c;
  if (!previous) return { amount: 0, from: null, unclosed: [] };
  let amount = closingCash(previous);
  const unclosed: string[] = [];
  for (let d = addDays(previous.id, 1); d < day; d = addDays(d, 1)) {
    const moved = cashNetOf(d);
    if (moved !== 0) {
      amount += moved;
      unclosed.push(d);
    }
  }
  return { amount, from: previous.id, unclosed };
}
