// Days, months and times as the records store them (2025-03-14, 2025-03,
// 09:05), always on the shop's clock (zone.ts), whatever the zone of the
// device. Instants are ISO texts in UTC. Day and month texts are calendar
// values: arithmetic on them involves no zone at all.
import { offsetAt } from './zone';

const pad = (n: number) => String(n).padStart(2, '0');
const MINUTE = 60_000;
const DAY = 86_400_000;

/** The shop's wall clock at an instant: a Date whose UTC fields are the local ones. */
function wall(ms: number): Date {
  return new Date(ms + offsetAt(ms) * MINUTE);
}

function dayText(w: Date): string {
  return `${String(w.getUTCFullYear()).padStart(4, '0')}-${pad(w.getUTCMonth() + 1)}-${pad(w.getUTCDate())}`;
}

/** The shop's calendar day of a moment: 2025-03-14. */
export function localDay(d: Date): string {
  return dayText(wall(d.getTime()));
}

/** The shop's hours and minutes of a moment: 09:05. */
export function localTime(d: Date): string {
  const w = wall(d.getTime());
  return `${pad(w.getUTCHours())}:${pad(w.getUTCMinutes())}`;
}

/** The milliseconds of a stored instant; NaN when the text is not one. */
export function instantMs(instant: string): number {
  return instant === '' ? NaN : Date.parse(instant);
}

/** The shop's day of a stored instant; empty when the text is not an instant. */
export function dayOfInstant(instant: string): string {
  const ms = instantMs(instant);
  return Number.isNaN(ms) ? '' : dayText(wall(ms));
}

/** The shop's day (2025-03-14) and hour (0-23) of an instant in milliseconds. */
export function dayAndHour(ms: number): { day: string; hour: number } {
  const w = wall(ms);
  return { day: dayText(w), hour: w.getUTCHours() };
}

/** The month of a day or an instant's local day: 2025-03. */
export function monthOf(day: string): string {
  return day.slice(0, 7);
}

function parts(day: string): [number, number, number] {
  const [y, m, d] = day.split('-').map(Number);
  return [y ?? 1970, m ?? 1, d ?? 1];
}

function utcDay(day: string): number {
  const [y, m, d] = parts(day);
  const t = new Date(0);
  t.setUTCFullYear(y, m - 1, d);
  return t.getTime();
}

/** A calendar day moved by whole days (negative goes back). */
export function addDays(day: string, days: number): string {
  return dayText(new Date(utcDay(day) + days * DAY));
}

/** Whole calendar days from one day to another (negative when `to` comes first). */
export function daysBetween(from: string, to: string): number {
  return Math.round((utcDay(to) - utcDay(from)) / DAY);
}

/** The instant (milliseconds) at which the shop's day begins. */
export function dayStart(day: string): number {
  const midnight = utcDay(day);
  // The offset at the guess, then at the answer: right across a change of offset.
  const guess = midnight - offsetAt(midnight) * MINUTE;
  return midnight - offsetAt(guess) * MINUTE;
}

/** The shop's current month of a moment: 2025-03. */
export function monthOfDate(d: Date): string {
  return monthOf(localDay(d));
}

/** A month moved by whole months: December 2024 comes before January 2025. */
export function addMonths(month: string, months: number): string {
  const [y, m] = parts(`${month}-01`);
  const index = y * 12 + (m - 1) + months;
  return `${String(Math.floor(index / 12)).padStart(4, '0')}-${pad((index % 12) + 1)}`;
}

/** The number of days of a month (28 to 31). */
export function daysInMonth(month: string): number {
  return daysBetween(`${month}-01`, `${addMonths(month, 1)}-01`);
}

/** Two-digit year, month and day without separators (ticket numbers): 250314. */
export function compactDay(d: Date): string {
  const w = wall(d.getTime());
  return `${pad(w.getUTCFullYear() % 100)}${pad(w.getUTCMonth() + 1)}${pad(w.getUTCDate())}`;
}
