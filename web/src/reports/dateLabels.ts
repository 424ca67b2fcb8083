// The date labels the reports and the cash closing card share. Made from the
// day's own text (a calendar date), never through a time zone.
import { addMonths, localDay, monthOf } from '../session/records/clock';

const WEEKDAYS = ['domingo', 'lunes', 'martes', 'miércoles', 'jueves', 'viernes', 'sábado'] as const;
export const MONTHS = [
  'enero',
  'febrero',
  'marzo',
  'abril',
  'mayo',
  'junio',
  'julio',
  'agosto',
  'septiembre',
  'octubre',
  'noviembre',
  'diciembre',
] as const;

const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;
const MONTH = /^(\d{4})-(\d{2})$/;

/** "sábado 1 de marzo de 2025"; text that is not a day comes back unchanged. */
export function longDayLabel(day: string): string {
  const m = DAY.exec(day);
  if (!m) return day;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const date = new Date(0);
  date.setUTCFullYear(y, mo - 1, d);
  return `${WEEKDAYS[date.getUTCDay()]} ${d} de ${MONTHS[mo - 1]} de ${y}`;
}

/** "marzo 2025"; text that is not a month comes back unchanged. */
export function monthLabel(month: string): string {
  const m = MONTH.exec(month);
  const name = m ? MONTHS[Number(m[2]) - 1] : undefined;
  return m && name ? `${name} ${m[1]}` : month;
}

/** The first letter in capitals, as some headers show a label: "Marzo 2025". */
export function capitalized(text: string): string {
  return text.charAt(0).toLocaleUpperCase('es-AR') + text.slice(1);
}

/** The shop's current month: 2025-03. */
export function currentMonth(now: Date = new Date()): string {
  return monthOf(localDay(now));
}

/** The month before (−1) or after (+1): December 2024 comes before January 2025. */
export function neighbourMonth(month: string, step: -1 | 1): string {
  return addMonths(month, step);
}
