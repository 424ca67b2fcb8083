// The scan box's text: "3*7790001000019" means three units of that code, and
// "0,5*PAN" or "1.5*PAN" half a kilo or a kilo and a half of bread, read by the
// shop's one reader of amounts ("1.500*PAN" is 1500 units, over the limit), at
// most 999 units and three decimals. The catalog
// counter sells whole units: there a decimal quantity is refused (it never
// becomes a different amount than on the fast counter) and 0 counts as 1.
import { shortText } from '../session/format';
import { readAmount } from '../session/records/amount';

/** Anything that looks like a number followed by "*": a quantity, good or bad. */
const PREFIX = /^(-?[\d.,]+)\s*\*\s*/;
const QUANTITY = /^(\d+)(?:[.,](\d+))?$/;
const LONG_NUMBER = /^\d{6,}$/;

const EXAMPLE = '(por ejemplo 2*código o 0,5*código)';

export type ScanText = { qty: number; code: string; error?: undefined } | { error: string; code: string };

export interface ScanRules {
  /** Whole units only, and a quantity below 1 counts as 1 (the catalog counter). */
  wholeUnits?: boolean;
}

export const WHOLE_UNITS_ONLY = 'En Catálogo se vende por unidad (por ejemplo 3*código); para vender por peso usá Caja';

/** The quantity a prefix names, or why it names none the counter can sell. */
function quantityOf(prefix: string, rules: ScanRules): { qty: number } | { error: string } {
  if (prefix.startsWith('-')) return { error: `La cantidad no puede ser negativa ${EXAMPLE}` };
  if (!QUANTITY.test(prefix)) return { error: `Revisá la cantidad antes del asterisco ${EXAMPLE}` };
  // Read as every other amount field reads it: "1.500" is mil quinientos, "1,5" one and a half.
  const read = readAmount(prefix, 'una cantidad');
  if (!read.ok) return { error: read.message };
  const qty = read.value;
  if (qty >= 1000) return { error: 'Hasta 999 unidades por vez' };
  if (rules.wholeUnits && !Number.isInteger(qty)) return { error: WHOLE_UNITS_ONLY };
  if (Math.abs(qty * 1000 - Math.round(qty * 1000)) > 1e-6) {
    return { error: 'La cantidad lleva hasta 3 decimales (por ejemplo 0,125*código)' };
  }
  if (qty === 0) return rules.wholeUnits ? { qty: 1 } : { error: `La cantidad tiene que ser mayor que 0 ${EXAMPLE}` };
  return { qty };
}

/** The quantity and the code of a trimmed text, or why its quantity cannot be taken. */
export function parseScan(text: string, rules: ScanRules = {}): ScanText {
  const m = PREFIX.exec(text);
  if (!m) return { qty: 1, code: text };
  const code = text.slice(m[0].length).trim();
  const quantity = quantityOf(m[1] as string, rules);
  if ('error' in quantity) return { error: quantity.error, code };
  if (!code) return { error: `Falta el código después de “${shortText(m[1] as string, 10)}*”`, code };
  return { qty: quantity.qty, code };
}

/** The text without a leading quantity prefix, for suggestions. */
export function withoutQuantity(text: string): string {
  return text.replace(PREFIX, '');
}

/** Six or more digits: a barcode rather than a name. */
export function isLongNumber(text: string): boolean {
  return LONG_NUMBER.test(text);
}
