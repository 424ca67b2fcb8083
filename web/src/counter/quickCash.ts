// Buttons under "Paga con": the exact amount and the notes a customer is likely
// to hand over. The catalog counter shows four of them.
import { ceilTo } from '../session/records/exact';

export interface QuickCash {
  amount: number;
  /** The amount is the cash due itself ("Exacto"). */
  exact: boolean;
}

const TOP_NOTE = 20000;

export function quickCashAmounts(cashDue: number, max = 5): QuickCash[] {
  const candidates = [cashDue, ceilTo(cashDue, 1000), ceilTo(cashDue, 5000), ceilTo(cashDue, 10000), TOP_NOTE];
  const amounts: number[] = [];
  for (const amount of candidates) {
    if (amount >= cashDue && amount > 0 && !amounts.includes(amount)) amounts.push(amount);
  }
  return amounts.slice(0, max).map((amount) => ({ amount, exact: amount === cashDue }));
}
