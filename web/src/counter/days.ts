// Local calendar days for the counter: expiry and today's sales. A day is the
// year-month-day text of the device's own calendar, never a UTC day.

const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;
const MS_PER_DAY = 86_400_000;

/** The local day of a moment as 2025-03-14. */
export function localDay(moment: Date): string {
  const y = String(moment.getFullYear()).padStart(4, '0');
  const m = String(moment.getMonth() + 1).padStart(2, '0');
  const d = String(moment.getDate()).padStart(2, '0');
  return `${y}-${m}-${d}`;
}

/** The local day of a stored instant, or '' when the text is not one. */
export function dayOfInstant(at: string): string {
  const moment = new Date(at);
  return Number.isNaN(moment.getTime()) ? '' : localDay(moment);
}

/**
 * Whole days from today's local midnight to the expiry day's, or null without an
 * expiry day. Rounded, so a daylight-saving hour never changes the count.
 */
export function daysToExpiry(expiry: string, now: Date): number | null {
  const m = DAY.exec(expiry.trim());
  if (!m) return null;
  const end = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  return Math.round((end.getTime() - today.getTime()) / MS_PER_DAY);
}

/** The expiry day lies before today: the product must not be sold. */
export function isExpired(expiry: string, now: Date): boolean {
  const days = daysToExpiry(expiry, now);
  return days !== null && days < 0;
}
