// Text forms of amounts and days shared by every screen.
import { unsignedDecimal } from './decimalText';
import { localDay, localTime } from './records/clock';

const NBSP = '\u00a0';

/**
 * An amount in Argentine pesos, rounded to a whole peso (halves away from zero),
 * with a dot grouping thousands: 1500 -> "$ 1.500", -1500 -> "-$ 1.500".
 *
 * The space after the sign is the NO-BREAK SPACE (U+00A0) that Intl writes for
 * es-AR, kept on purpose: the symbol never wraps away from its figure and the text
 * matches what the browser's own number formatting gives. Anything that compares
 * the visible text should normalise white space (as Playwright's text matchers do).
 * Not-a-number and infinities count as 0; amounts that round to zero show "$ 0".
 */
export function money(n: number): string {
  const amount = Number.isFinite(n) ? n : 0;
  const { text, zero } = unsignedDecimal(amount, 0);
  return `${amount < 0 && !zero ? '-' : ''}$${NBSP}${text}`;
}

const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;

/**
 * A stored day ("2025-03-14") shown from its own text, never through a time-zone
 * conversion: "14/03", or "14/03/2025" with the year. Text that is not a day comes
 * back unchanged.
 */
export function dayText(day: string, withYear = false): string {
  const m = DAY.exec(day);
  if (!m) return day;
  const [, y, mo, d] = m;
  return withYear ? `${d}/${mo}/${y}` : `${d}/${mo}`;
}

function instantDate(instant: string | null | undefined): Date | undefined {
  if (!instant) return undefined;
  const d = new Date(instant);
  return Number.isNaN(d.getTime()) ? undefined : d;
}

/** The local hour and minute of a stored instant ("09:05"); "—" when there is none. */
export function timeText(instant: string | null | undefined): string {
  const d = instantDate(instant);
  return d ? localTime(d) : '—';
}

/** Local day/month and hour:minute of a stored instant ("14/03 09:05"); "—" when there is none. */
export function dayTimeText(instant: string | null | undefined): string {
  const d = instantDate(instant);
  if (!d) return '—';
  // Month and day end the local day's text, whatever the width of the year.
  const [month, day] = localDay(d).slice(-5).split('-');
  return `${day}/${month} ${localTime(d)}`;
}

/**
 * A quantity or a stock as people write it here: a decimal comma and at most
 * three decimals ("2,5", "0,125"), so sums of fractions never show binary noise.
 * A negative one keeps its sign even when it rounds to zero ("-0"), as Intl writes it.
 */
export function qtyText(n: number): string {
  const q = Number.isFinite(n) ? n : 0;
  const negative = q < 0 || Object.is(q, -0);
  return `${negative ? '-' : ''}${unsignedDecimal(q, 3).text}`;
}

/** A count with its noun in the singular for exactly one: "1 producto", "3 productos", "2,5 artículos". */
export function countText(n: number, one: string, many: string): string {
  return `${qtyText(n)} ${n === 1 ? one : many}`;
}

/**
 * Text that came from a person (a scanned code, a product name), cut for a
 * message: at most `max` characters, with "…" when something was left out.
 */
export function shortText(text: string, max = 40): string {
  const chars = Array.from(text.length > max * 4 ? text.slice(0, max * 4) : text);
  return chars.length > max ? `${chars.slice(0, max - 1).join('')}…` : chars.join('');
}
