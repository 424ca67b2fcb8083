// Amounts as a form holds them: typed text read by the shop's one reader
// (session/records/amount.ts), and an amount put back into a field in the form
// that reader takes back.
import { amountOf, amountProblem, fieldText, readAmount } from '../session/records/amount';

/** The typed amount, 0 when it cannot be read (the form says why elsewhere). */
export function typedAmount(text: string): number {
  return amountOf(text);
}

/** An amount for a field, to the cent: 2500.5 → "2500,5". */
export function amountField(n: number): string {
  return fieldText(Math.round(n * 100) / 100);
}

/** The first problem of a typed amount that must be above 0, or ''. */
export function positiveAmountError(text: string, missing: string): string {
  const r = readAmount(text);
  if (!r.ok) return r.message;
  return r.value > 0 ? '' : missing;
}

/** What is wrong with a typed amount that cannot be read, or undefined (shown as the field's error). */
export function unreadableAmount(text: string): string | undefined {
  return amountProblem(text) || undefined;
}
