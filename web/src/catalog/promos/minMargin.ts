// The minimum margin as typed: a number from 0 to 200 (a decimal comma is
// fine); anything else gets a message and is not saved.
import { readAmount } from '../../session/records/amount';

const MAX = 200;

function parsed(text: string): number | null {
  if (text.trim() === '') return null;
  const read = readAmount(text, { percent: true });
  return read.ok ? read.value : null;
}

/** The margin to save, or null when the text is empty or not one. */
export function typedMargin(text: string): number | null {
  const n = parsed(text);
  return n !== null && n >= 0 && n <= MAX ? n : null;
}

/** Why the text is not a margin that can be saved; '' when it is (or is still empty). */
export function marginProblem(text: string): string {
  if (text.trim() === '') return '';
  const n = parsed(text);
  if (n === null) return 'Escribí el margen con números (por ejemplo 10)';
  if (n < 0 || n > MAX) return `El margen mínimo va de 0 a ${MAX} %`;
  return '';
}
