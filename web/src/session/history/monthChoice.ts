// The months a screen offers to look back on: the recent records the device
// holds, or one past month read from the PC.
import { addDays, localDay, monthOf } from '../records/clock';

export const RECENT = '';

/** The current month and the `count` before it, newest first (2025-03, 2025-02, ...). */
export function pastMonths(today: string, count: number): string[] {
  const out: string[] = [];
  let day = `${monthOf(today)}-01`;
  for (let i = 0; i <= count; i++) {
    out.push(monthOf(day));
    day = `${monthOf(addDays(day, -1))}-01`;
  }
  return out;
}

/** The first and last day of a month. */
export function monthDays(month: string): { from: string; to: string } {
  const [y, m] = month.split('-').map(Number);
  return { from: `${month}-01`, to: localDay(new Date(y ?? 1970, m ?? 1, 0)) };
}

const NAMES = ['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto', 'septiembre', 'octubre', 'noviembre', 'diciembre'];

/** "marzo 2025" */
export function monthLabel(month: string): string {
  const [y, m] = month.split('-').map(Number);
  return `${NAMES[(m ?? 1) - 1]} ${y}`;
}
