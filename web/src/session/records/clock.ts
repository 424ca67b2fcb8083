// Days, months and times as the records store them (2025-03-14, 2025-03,
// 09:05), always on the shop's clock (zone.ts), whatever the zone of the
// device. Instants are ISO texts in UTC. Day and month texts are calendar
// values: arithmetic on them involves no zone at all.
import { hasShopZone, offsetAt, zoneVersion } from './zone';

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

// The day of each UTC hour whose instants all fall on one of the shop's days:
// a year of sales comes from a few thousand hours, so most instants are read
// without a date computation. Kept only under the shop's rules (the device's
// own zone may change under it), and emptied when the rules change.
let hourDays = new Map<number, string>();
let hourDaysZone = -1;
const HOUR_DAYS_KEPT = 100_000;

const digit = (s: string, i: number) => s.charCodeAt(i) - 48;
const isDigit = (s: string, i: number) => digit(s, i) >= 0 && digit(s, i) <= 9;

// Where each character of 2025-03-05T14:07:09.123Z is a digit (0) or which sign it is.
const ISO_FORM = '0000-00-00T00:00:00.000Z';

// The form every record is written in, minutes and seconds in range.
function isIsoInstant(s: string): boolean {
  if (s.length !== 24) return false;
  for (let i = 0; i < 24; i++) {
    const form = ISO_FORM.charCodeAt(i);
    if (form === 48 ? !isDigit(s, i) : s.charCodeAt(i) !== form) return false;
  }
  return digit(s, 14) < 6 && digit(s, 17) < 6;
}

/** The shop's day of a stored instant; empty when the text is not an instant. */
export function dayOfInstant(instant: string): string {
  if (hasShopZone() && isIsoInstant(instant)) {
    if (hourDaysZone !== zoneVersion()) {
      hourDays = new Map();
      hourDaysZone = zoneVersion();
    }
    // Year, month, day and hour as one number: no new text per instant.
    let hour = 0;
    for (let i = 0; i < 13; i++) if (i !== 4 && i !== 7 && i !== 10) hour = hour * 10 + digit(instant, i);
    const known = hourDays.get(hour);
    if (known !== undefined) return known;
    const start = instantMs(`${instant.slice(0, 13)}:00:00.000Z`);
    if (!Number.isNaN(start)) {
      const first = dayText(wall(start));
      if (first === dayText(wall(start + 3_599_999))) {
        if (hourDays.size >= HOUR_DAYS_KEPT) hourDays.clear();
        hourDays.set(hour, first);
        return first;
      }
    }
  }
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
