// What a field understood of the typed text, shown beside it before anything
// is saved: "= $ 1.500,00", "= 1,5", "= 40 %", or why it cannot be read.
import { unsignedDecimal } from './decimalText';
import { qtyText } from './format';
import { readAmount } from './records/amount';

export type AmountKind = 'money' | 'qty' | 'percent';

const WHAT: Record<AmountKind, string> = { money: 'un monto', qty: 'una cantidad', percent: 'un porcentaje' };

/** An amount to the cent with both decimals, as a receipt writes it: "$ 1.500,00". */
export function moneyCents(n: number): string {
  const { text, zero } = unsignedDecimal(n, 2);
  const [whole, cents = ''] = text.split(',');
  return `${n < 0 && !zero ? '-' : ''}$\u00a0${whole},${cents.padEnd(2, '0')}`;
}

export type Echo = { ok: true; text: string } | { ok: false; text: string } | null;

/** The echo of a typed text; null while nothing is typed. */
export function amountEcho(typed: string, kind: AmountKind): Echo {
  if (typed.trim() === '') return null;
  const r = readAmount(typed, { what: WHAT[kind], percent: kind === 'percent' });
  if (!r.ok) return { ok: false, text: r.message };
  const shown = kind === 'money' ? moneyCents(r.value) : kind === 'percent' ? `${qtyText(r.value)} %` : qtyText(r.value);
  return { ok: true, text: `= ${shown}` };
}
