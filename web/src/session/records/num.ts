// Lenient reading of stored and typed values: records come from many devices
// and older builds, so a field may be missing, null or text.

/** A number from a stored or typed value; anything not numeric counts as 0. */
export function toNumber(v: unknown): number {
  if (typeof v === 'number') return Number.isFinite(v) ? v : 0;
  if (typeof v === 'string' && v.trim() !== '') {
    const n = Number(v);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

/** Text from a stored value: null and undefined become the empty text. */
export function toText(v: unknown): string {
  return v === undefined || v === null ? '' : String(v);
}

/** Rounded to cents, halves away from zero as people expect of money. */
export function roundCents(n: number): number {
  const r = Math.round(Math.abs(n) * 100 + 1e-7) / 100;
  return n < 0 ? -r : r;
}

/** Rounded to a whole peso. */
export function roundPeso(n: number): number {
  const r = Math.round(Math.abs(n));
  return n < 0 ? -r : r;
}

/** A quantity to a thousandth, so sums of fractions (0,1 + 0,2 kg) stay what people typed. */
export function roundQty(n: number): number {
  return Math.round(n * 1000) / 1000;
}
