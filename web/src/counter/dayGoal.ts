// The day-goal bar: today's sales against the shop's daily goal.
import { money } from '../session/format';
import { dayOfInstant, localDay } from '../session/records/clock';

export interface GoalSale {
  at: string;
  total: number;
  voided?: boolean;
}

/** The sum of the totals of today's sales that are not voided, by everyone. */
export function soldToday(sales: readonly GoalSale[], now: Date): number {
  const today = localDay(now);
  let sold = 0;
  for (const sale of sales) {
    if (!sale.voided && dayOfInstant(sale.at) === today) sold += sale.total;
  }
  return sold;
}

export interface DayGoal {
  /** Width of the bar, 0 to 100. */
  percent: number;
  reached: boolean;
  /** "<sold> / <goal>" */
  figures: string;
  /** The line under the bar. */
  text: string;
}

/** The bar's values, or null when the shop has no goal. */
export function dayGoal(sold: number, goal: number): DayGoal | null {
  if (!(goal > 0)) return null;
  const percent = Math.max(0, Math.min(100, Math.round((sold / goal) * 100)));
  const reached = sold >= goal;
  return {
    percent,
    reached,
    figures: `${money(sold)} / ${money(goal)}`,
    text: reached
      ? `¡Meta cumplida! ${money(sold - goal)} por encima.`
      : `${percent}% · faltan ${money(goal - sold)}`,
  };
}
