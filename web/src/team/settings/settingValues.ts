// How the typed text of each shop setting becomes its stored value.
import { toNumber } from '../../session/records/num';

/** The trimmed name; null (nothing saved, the old name stays) when empty. */
export function shopNameValue(text: string): string | null {
  const name = text.trim();
  return name === '' ? null : name;
}

/** A number that is 0 when not a number and never below 0 (the goal, the combos' margin). */
export function nonNegative(text: string): number {
  const n = toNumber(text.trim().replace(',', '.'));
  return Number.isFinite(n) && n > 0 ? n : 0;
}
