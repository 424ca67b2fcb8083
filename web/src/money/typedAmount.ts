// Amounts as a form holds them: typed text read by the Argentine rules, and
// an amount put back into a field in the form people type.
import { readAmount } from '../session/records/amount';

/** The typed amount, 0 when it cannot be read (the form says why elsewhere). */
export function typedAmount(text: string): number {
  const r = readAmount(text);
  return r.ok ? r.value : 0;
}

/** An amount for a field: 2500.5 → "2500,5". */
export function amountField(n: number): string {
  return String(Math.round(n * 100) / 100).replace('.', ',');
}

/** The first problem of a typed amount that must be above 0, or ''. */
export function positiveAmountError(text: string, missing: string): string {
  const r = readAmount(text);
  if (!r.ok) return r.message;
  return r.value > 0 ? '' : missing;
}

/** What is wrong with a typed amount that cannot be read, or undefined (shown as the field's error). */
export function unreadableAmount(text: string): string | undefined {
  const r = readAmount(text);
  return r.ok ? undefined : r.message;
}
