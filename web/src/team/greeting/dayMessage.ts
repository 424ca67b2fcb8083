// The day's message: which blessing, thanks and verse a day shows (the same on
// every device, another the next day), the salutation by the hour and the
// date as the greeting writes it. Days and hours are the shop's.
import { dayAndHour, dayStart } from '../../session/records/clock';
import { BLESSINGS, GREETINGS, VERSES, type Verse } from './greetingTexts';

const DAY_MS = 86_400_000;

function gcd(a: number, b: number): number {
  return b === 0 ? a : gcd(b, a % b);
}

/** The stride through a list of `length` entries: the smallest t ≥ max(2, ⌊L/3⌋), t < L, prime to L; 1 when none. */
export function listStep(length: number): number {
  for (let t = Math.max(2, Math.floor(length / 3)); t < length; t++) if (gcd(t, length) === 1) return t;
  return 1;
}

/** The number of the day whose local midnight is this instant (ms). */
export function dayNumber(midnightMs: number): number {
  return Math.floor(midnightMs / DAY_MS);
}

/** The entry of a list for day `n` with offset `k`. */
export function pick<T>(list: readonly T[], n: number, k: number): T {
  const length = list.length;
  const index = (((n + k) * listStep(length)) % length + length) % length;
  return list[index] as T;
}

export interface DayMessage {
  blessing: string;
  greeting: string;
  verse: Verse;
}

/** The messages of a shop day (2025-03-14). */
export function dayMessage(day: string): DayMessage {
  const n = dayNumber(dayStart(day));
  return { blessing: pick(BLESSINGS, n, 2), greeting: pick(GREETINGS, n, 1), verse: pick(VERSES, n, 0) };
}

/** "Buen día", "Buenas tardes" or "Buenas noches" by the shop's hour, then the first name. */
export function salutation(hour: number, name: string): string {
  const words = hour < 6 ? 'Buenas noches' : hour < 13 ? 'Buen día' : hour < 20 ? 'Buenas tardes' : 'Buenas noches';
  return name.trim() ? `${words}, ${name.trim()}` : words;
}

/** The salutation at an instant. */
export function salutationAt(now: Date, name: string): string {
  return salutation(dayAndHour(now.getTime()).hour, name);
}

const WEEKDAYS = ['domingo', 'lunes', 'martes', 'miércoles', 'jueves', 'viernes', 'sábado'];
const MONTHS = ['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto', 'septiembre', 'octubre', 'noviembre', 'diciembre'];

/** "martes 5 de marzo de 2025" for 2025-03-05 (a calendar day: no zone involved). */
export function longDate(day: string): string {
  const [y, m, d] = day.split('-').map(Number) as [number, number, number];
  const weekday = new Date(Date.UTC(y, m - 1, d)).getUTCDay();
  return `${WEEKDAYS[weekday]} ${d} de ${MONTHS[m - 1]} de ${y}`;
}

/** What "Compartir el versículo" shares: the verse in curly quotes, its reference, and the thanks. */
export function shareText(message: DayMessage): string {
  return `“${message.verse.text}”\n— ${message.verse.ref}\n\n${message.greeting}`;
}
