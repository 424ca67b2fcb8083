// Buttons under "Paga con": the exact amount and the notes a customer is likely
// to hand over.

export interface QuickCash {
  amount: number;
  /** The amount is the cash due itself ("Exacto"). */
  exact: boolean;
}

const MAX_BUTTONS = 5;
const TOP_NOTE = 20000;

function roundUpTo(amount: number, step: number): number {
  return Math.ceil(amount / step) * step;
}

export function quickCashAmounts(cashDue: number): QuickCash[] {
  const candidates = [cashDue, roundUpTo(cashDue, 1000), roundUpTo(cashDue, 5000), roundUpTo(cashDue, 10000), TOP_NOTE];
  const amounts: number[] = [];
  for (const amount of candidates) {
    if (amount >= cashDue && amount > 0 && !amounts.includes(amount)) amounts.push(amount);
  }
  return amounts.slice(0, MAX_BUTTONS).map((amount) => ({ amount, exact: amount === cashDue }));
}
