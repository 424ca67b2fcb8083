// How the typed text of each shop setting becomes its stored value.
import { readAmount } from '../../session/records/amount';

/** The trimmed name; null (nothing saved, the old name stays) when empty. */
export function shopNameValue(text: string): string | null {
  const name = text.trim();
  return name === '' ? null : name;
}

/** A number never below 0 (the goal, the combos' margin); null when the text cannot be read (nothing is saved). */
export function nonNegative(text: string, percent = false): number | null {
  const r = readAmount(text, { percent });
  if (!r.ok) return null;
  return r.value > 0 ? r.value : 0;
}
