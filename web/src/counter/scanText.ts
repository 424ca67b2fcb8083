// The scan box's text: "3*7790001000019" means three units of that code.

const QUANTITY_PREFIX = /^(\d{1,3})\*/;
const LONG_NUMBER = /^\d{6,}$/;

export interface ScanText {
  qty: number;
  code: string;
}

/**
 * The quantity and the code of a trimmed text. Only a quantity of at least 1
 * followed by something counts as a prefix; "0*123" or "3*" are taken whole, so
 * they find nothing and say so rather than add zero units or a random product.
 */
export function parseScan(text: string): ScanText {
  const m = QUANTITY_PREFIX.exec(text);
  if (m) {
    const qty = Number(m[1]);
    const code = text.slice(m[0].length).trim();
    if (qty >= 1 && code) return { qty, code };
  }
  return { qty: 1, code: text };
}

/** The text without a leading quantity prefix, for suggestions. */
export function withoutQuantity(text: string): string {
  return text.replace(QUANTITY_PREFIX, '');
}

/** Six or more digits: a barcode rather than a name. */
export function isLongNumber(text: string): boolean {
  return LONG_NUMBER.test(text);
}
