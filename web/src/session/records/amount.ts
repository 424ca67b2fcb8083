// The one reader of amounts, percentages, quantities and weights, wherever a
// person types them and wherever a file brings them as text. It never asks the
// browser: a number input reads by the browser's own language (es-419 takes
// "1.500" for one and a half), so every field is a text field read here.
//
// Typed text, by the Argentine forms:
//   "1500", "1.500", "1.500.000"   a dot between groups of three digits groups thousands
//   "1500,50", "1.500,50", "0,5"   a comma is the decimal mark
//   "$ 1.500", "-$ 200", "+5", "40 %" (where a percentage is read)
//   "1,500.50", "1,500,000"        the English forms, when both marks or two commas say so
// A lone point: followed by exactly three digits after one to three digits it
// groups thousands ("1.500" is 1500, "2.100" is 2100); otherwise it is a decimal
// point ("1.5", "1.50", "1500.5", "0.500" are 1,5 · 1,5 · 1500,5 · 0,5).
// A lone comma is always the decimal mark, also before exactly three digits:
// "1,500" is uno coma cinco (a weight of 1,500 kg), as it is written here; the
// field's echo ("= $ 1,50") shows it before anything is saved. Two commas or a
// comma before a point are the English grouping ("1,500,000", "1,500.50").
// Text that is not a number is refused with a message that says how to write
// it, never taken as 0; an empty text is 0 (nothing typed).
//
// A file that says which decimal mark it uses (a CSV saved with ";" uses the
// comma, one saved with "," the point) is read by that mark alone, so "1,125"
// and "1.125" of a spreadsheet are one and an eighth, not refused or a thousand.

import { unsignedDecimal } from '../decimalText';

export type Reading = { ok: true; value: number } | { ok: false; message: string };
export type DecimalMark = ',' | '.';

const GROUPED_DOTS = /^[1-9]\d{0,2}(\.\d{3})+(,\d+)?$/; // 1.500 · 1.500.000 · 1.500,50
const DECIMAL_COMMA = /^\d+(,\d+)?$/; // 1500 · 1500,50 · 1,500
const DECIMAL_POINT = /^\d+\.\d+$/; // 1500.50 · 1.5 (three digits after one to three: GROUPED_DOTS)
const GROUPED_COMMAS = /^[1-9]\d{0,2}(,\d{3})+\.\d+$|^[1-9]\d{0,2}(,\d{3}){2,}$/; // 1,500.50 · 1,500,000
const BARE_FRACTION = /^[.,]\d+$/; // ,5 · .5
const OPEN_FRACTION = /^\d+[.,]$/; // 1500, (still being typed)

function typedNumber(text: string): number | undefined {
  if (GROUPED_DOTS.test(text)) return Number(text.replaceAll('.', '').replace(',', '.'));
  if (DECIMAL_COMMA.test(text)) return Number(text.replace(',', '.'));
  if (DECIMAL_POINT.test(text)) return Number(text);
  if (GROUPED_COMMAS.test(text)) return Number(text.replaceAll(',', ''));
  if (BARE_FRACTION.test(text)) return Number(`0.${text.slice(1)}`);
  if (OPEN_FRACTION.test(text)) return Number(text.slice(0, -1));
  return undefined;
}

/** A number written with a known decimal mark: the other mark may only group thousands. */
function markedNumber(text: string, mark: DecimalMark): number | undefined {
  const group = mark === ',' ? '.' : ',';
  const m = new RegExp(`^(\\d+|[1-9]\\d{0,2}(?:\\${group}\\d{3})+)(?:\\${mark}(\\d+))?$`).exec(text);
  if (!m) return undefined;
  return Number(`${m[1]!.replaceAll(group, '')}.${m[2] ?? '0'}`);
}

export interface ReadOptions {
  /** What the text should be, for the message: "un monto", "una cantidad", "un porcentaje". */
  what?: string;
  /** A percentage: a trailing "%" is part of the writing. */
  percent?: boolean;
  /** The decimal mark of the file the text comes from; absent for typed text. */
  mark?: DecimalMark;
}

const HOW = 'escribilo como 1.500 o 1500,50';

/** An amount typed or stored: a number as it is, a text by the forms above. */
export function readAmount(input: unknown, whatOrOptions: string | ReadOptions = {}): Reading {
  const options = typeof whatOrOptions === 'string' ? { what: whatOrOptions } : whatOrOptions;
  const what = options.what ?? (options.percent ? 'un porcentaje' : 'un monto');
  if (typeof input === 'number') {
    return Number.isFinite(input) ? { ok: true, value: input } : { ok: false, message: `${input} no es ${what}.` };
  }
  if (input === undefined || input === null) return { ok: true, value: 0 };
  const typed = String(input).trim();
  // The currency sign and spaces (no-break and narrow ones too) say nothing of the number.
  let text = typed.replace(/[\s\u00a0\u202f$]/g, '');
  if (options.percent && text.endsWith('%')) text = text.slice(0, -1);
  if (text === '') return { ok: true, value: 0 };
  let sign = 1;
  if (text.startsWith('-') || text.startsWith('\u2212')) {
    sign = -1;
    text = text.slice(1);
  } else if (text.startsWith('+')) {
    text = text.slice(1);
  }
  const n = options.mark ? markedNumber(text, options.mark) : typedNumber(text);
  if (n === undefined || !Number.isFinite(n)) {
    return { ok: false, message: `“${typed}” no es ${what}: ${options.percent ? 'escribilo como 8 o 12,5' : HOW}.` };
  }
  return { ok: true, value: sign * n };
}

/** The typed number, 0 when it cannot be read (the field's echo says why): forms read leniently. */
export function amountOf(input: unknown, options?: ReadOptions): number {
  const r = readAmount(input, options);
  return r.ok ? r.value : 0;
}

/** What is wrong with a typed text that cannot be read, or '' (empty or readable). */
export function amountProblem(input: unknown, options?: ReadOptions): string {
  const r = readAmount(input, options);
  return r.ok ? '' : r.message;
}

/** The amount, or a thrown error carrying the message (inside an action's step). */
export function amountOrFail(input: unknown, what?: string): number {
  const r = readAmount(input, what);
  if (!r.ok) throw { code: 'invalid_argument', message: r.message };
  return r.value;
}

/** A number put back into a field in the form this reader reads as the same number: 1500.5 → "1500,5". */
export function fieldText(n: number): string {
  if (!Number.isFinite(n)) return '0';
  const plain = String(n);
  if (!/e/i.test(plain)) return plain.replace('.', ',');
  // Exponent forms (1e21, 5e-7): written out, grouped as the reader takes them.
  return (n < 0 ? '-' : '') + unsignedDecimal(n, 12).text;
}
