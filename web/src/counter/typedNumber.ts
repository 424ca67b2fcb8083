// Numbers typed into the counter's fields, read leniently by the shop's one
// reader (session/records/amount.ts): empty or unreadable counts as 0, and the
// field's echo says why.
import { amountOf } from '../session/records/amount';

export function typedNumber(text: string): number {
  return amountOf(text);
}
