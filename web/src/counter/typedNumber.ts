// Numbers typed into the counter's fields, read leniently: empty or unreadable
// counts as 0. The Argentine forms are read as people mean them ("1.500" is
// mil quinientos, "1500,50" has cents): see records/amount.ts.
import { readAmount } from '../session/records/amount';

export function typedNumber(text: string): number {
  const r = readAmount(text);
  return r.ok ? r.value : 0;
}
