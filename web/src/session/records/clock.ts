// Days, months and times of the reading or writing device, as the records
// store them: 2025-03-14, 2025-03, 09:05. Instants are ISO texts in UTC.

const pad = (n: number) => String(n).padStart(2, '0');

/** The local calendar day of a moment: 2025-03-14. */
export function localDay(d: Date): string {
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/** The local hours and minutes of a moment: 09:05. */
export function localTime(d: Date): string {
  return `${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

/** The local day of a stored instant; empty when the text is not an instant. */
export function dayOfInstant(instant: string): string {
  const d = new Date(instant);
  return Number.isNaN(d.getTime()) || instant === '' ? '' : localDay(d);
}

/** The month of a day or an instant's local day: 2025-03. */
export function monthOf(day: string): string {
  return day.slice(0, 7);
}

/** A local day moved by whole days (negative goes back). */
export function addDays(day: string, days: number): string {
  const [y, m, d] = day.split('-').map(Number);
  return localDay(new Date(y ?? 1970, (m ?? 1) - 1, (d ?? 1) + days));
}

/** Two-digit year, month and day without separators (ticket numbers): 250314. */
export function compactDay(d: Date): string {
  return `${pad(d.getFullYear() % 100)}${pad(d.getMonth() + 1)}${pad(d.getDate())}`;
}
