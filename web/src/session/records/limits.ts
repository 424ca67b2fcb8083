// What a field may hold, and what a person reads when it does not: sensible
// lengths for texts and ranges for amounts and quantities. Every form checks
// with these before calling an action, so nothing out of range reaches the
// store, and a pasted page of text never becomes a product name.
import { money, qtyText } from '../format';

/** The largest amount a price, a cost or a typed payment may have: $ 99.999.999. */
export const MAX_AMOUNT = 99_999_999;
/** The largest stock, minimum stock or intake. */
export const MAX_STOCK = 999_999;
/** The most units one counter line may carry. */
export const MAX_LINE_QTY = 9_999;
/** Quantities carry at most this many decimals (grams of a kilo). */
export const QTY_DECIMALS = 3;

export interface TextRule {
  max: number;
  /** Message for a text longer than max. */
  long: string;
  /** Message for an empty text, when one is required. */
  empty?: string;
  /** The characters allowed, and the message for others. */
  pattern?: RegExp;
  bad?: string;
}

const tooLong = (what: string, max: number) => `${what} es muy larg${what.startsWith('La ') ? 'a' : 'o'}: hasta ${max} caracteres`;

export const TEXT_RULES = {
  name: { max: 80, empty: 'Ingresá el nombre', long: tooLong('El nombre', 80) },
  category: { max: 40, long: tooLong('La categoría', 40) },
  brand: { max: 60, long: tooLong('La marca', 60) },
  supplier: { max: 60, long: tooLong('El proveedor', 60) },
  note: { max: 200, long: tooLong('La nota', 200) },
  description: { max: 60, long: tooLong('La descripción', 60) },
  internalCode: {
    max: 20,
    long: tooLong('El código interno', 20),
    pattern: /^[A-Z0-9.-]*$/,
    bad: 'El código interno lleva solo letras, números, puntos o guiones',
  },
  link: {
    max: 2000,
    long: tooLong('El link de la foto', 2000),
    pattern: /^(https?:\/\/\S+|data:image\/[\w.+-]+;base64,[\w+/=]+)?$/i,
    bad: 'El link de la foto tiene que empezar con https:// (o subí una imagen)',
  },
} as const satisfies Record<string, TextRule>;

/** The characters of a text, counted as people see them (an emoji is one). */
function charCount(text: string, stopAfter: number): number {
  let n = 0;
  for (const _ of text) if (++n > stopAfter) break;
  return n;
}

/** The message for a text (already trimmed), or '' when it fits the rule. */
export function textError(rule: TextRule, text: string): string {
  if (text === '') return rule.empty ?? '';
  if (charCount(text, rule.max) > rule.max) return rule.long;
  if (rule.pattern && !rule.pattern.test(text)) return rule.bad ?? '';
  return '';
}

/** A barcode as stored: without the spaces people type between digit groups. */
export function normalBarcode(text: string): string {
  return text.replace(/\s+/g, '');
}

export const BARCODE_MAX = 20;
export const BARCODE_RULES = {
  empty: 'Ingresá el código de barras o generá un código interno',
  bad: 'El código de barras lleva solo números (sin letras ni signos)',
  long: `El código de barras es muy largo: hasta ${BARCODE_MAX} números`,
} as const;

/**
 * The message for a barcode (spaces already removed), or '' when it is fine:
 * digits only, unless it is the product's own internal code ("Generar código
 * interno" puts K0001 in both fields) or the code the product already had.
 */
export function barcodeError(barcode: string, internalCode: string, kept = ''): string {
  if (barcode === '') return BARCODE_RULES.empty;
  if (barcode === kept) return '';
  if (internalCode !== '' && barcode.toUpperCase() === internalCode) return '';
  if (!/^\d+$/.test(barcode)) return BARCODE_RULES.bad;
  if (barcode.length > BARCODE_MAX) return BARCODE_RULES.long;
  return '';
}

export interface NumberRule {
  /** Message for a value below 0. */
  negative: string;
  /** Message for 0 where a value above 0 is needed; absent when 0 is fine. */
  zero?: string;
  max: number;
  above: string;
  /** Decimals allowed (any when absent), and the message for more. */
  decimals?: number;
  fraction?: string;
}

const amountRule = (what: string, zero?: string): NumberRule => ({
  negative: `${what} no puede ser negativo`,
  zero,
  max: MAX_AMOUNT,
  above: `${what} no puede pasar de ${money(MAX_AMOUNT)}`,
});

const stockRule = (what: string): NumberRule => ({
  negative: `${what} no puede ser negativo`,
  max: MAX_STOCK,
  above: `${what} no puede pasar de ${qtyText(MAX_STOCK)}`,
  decimals: QTY_DECIMALS,
  fraction: `${what} lleva hasta ${QTY_DECIMALS} decimales`,
});

/** A quantity typed in a form: above 0, up to `max`, with `decimals` at most. */
function quantityRule(notAboveZero: string, max: number, decimals: number): NumberRule {
  return {
    negative: notAboveZero,
    zero: notAboveZero,
    max,
    above: `La cantidad no puede pasar de ${qtyText(max)}`,
    decimals,
    fraction: decimals === 0 ? 'Ingresá una cantidad entera' : `La cantidad lleva hasta ${decimals} decimales`,
  };
}

export const NUMBER_RULES = {
  price: amountRule('El precio', 'Ingresá un precio mayor que 0'),
  cost: amountRule('El costo'),
  cash: amountRule('El monto'),
  stock: stockRule('El stock'),
  minStock: stockRule('El stock mínimo'),
  lineQty: quantityRule('La cantidad tiene que ser mayor que 0', MAX_LINE_QTY, QTY_DECIMALS),
  wholeQty: quantityRule('Ingresá una cantidad válida', MAX_STOCK, 0),
  fractionQty: quantityRule('Ingresá una cantidad válida', MAX_STOCK, QTY_DECIMALS),
} as const satisfies Record<string, NumberRule>;

function decimalsOf(n: number): number {
  // Binary noise (0.1 + 0.2) is not a decimal somebody typed.
  for (let d = 0; d <= 10; d++) if (Math.abs(n * 10 ** d - Math.round(n * 10 ** d)) < 1e-7 * 10 ** d) return d;
  return 11;
}

/** The message for a number, or '' when it fits the rule. Not-a-number counts as 0. */
export function numberError(rule: NumberRule, n: number): string {
  const value = Number.isFinite(n) ? n : 0;
  if (value < 0) return rule.negative;
  if (value === 0) return rule.zero ?? '';
  if (value > rule.max) return rule.above;
  if (rule.decimals !== undefined && decimalsOf(value) > rule.decimals) return rule.fraction ?? '';
  return '';
}

/** The longest text the scan box takes: codes are at most 48 characters, names a few words. */
export const SCAN_MAX = 100;
