// Numbers, codes and days as spreadsheets keep them: numbers stored as numbers
// or written as text ("$ 1.234,50", "12,5"), barcodes that lost their leading
// zeros or turned into 7,79E+12, and days as 14/03/2025 or 2025-03-14.
import { readAmount, fieldText, type DecimalMark } from '../../session/records/amount';
import { checkDigitOk } from '../../session/records/checkDigit';

const SPACES = /[\s\u00a0\u202f]/g;

/** A cell as the file holds it: a number the file stores as a number, or text. */
export type Cell = string | number;

/** A row of the sheet with its own row number (the sheet's first row is 1). */
export interface SheetRow {
  line: number;
  cells: Cell[];
}

/** The text of a cell: a stored number in the Argentine form ("499,125"). */
export function cellText(cell: Cell | undefined): string {
  if (cell === undefined) return '';
  return typeof cell === 'number' ? fieldText(cell) : cell;
}

/**
 * A number from a cell: a stored number as it is, never read again as text; a
 * text by the shop's one reader of amounts, with the file's decimal mark when
 * the file says which it uses. Empty reads as null.
 */
export function readNumber(cell: Cell, mark?: DecimalMark): { value: number | null } | { error: string } {
  if (typeof cell === 'number') return Number.isFinite(cell) ? { value: cell } : { error: 'no es un número' };
  if (cell.trim() === '') return { value: null };
  const r = readAmount(cell, { mark });
  return r.ok ? { value: r.value } : { error: r.message };
}

export type CodeReading =
  | { code: string; recovered?: false }
  | { code: string; recovered: true }
  | { review: string[] }
  | { error: string };

const SCIENTIFIC = /^(\d+)(?:[.,](\d+))?e\+?(\d+)$/i;

/** The digits of a number written with an exponent, when it is a whole number. */
function scientificDigits(text: string): string | null {
  const m = SCIENTIFIC.exec(text);
  if (!m) return null;
  const [, whole = '', fraction = '', power] = m;
  const shift = Number(power);
  if (fraction.replace(/0+$/, '').length > shift) return null;
  return (whole + fraction.padEnd(shift, '0')).replace(/^0+(?=\d)/, '');
}

/** What the code lookup needs of the products already in the shop. */
export interface KnownCode {
  barcode: string;
  internalCode?: string;
}

/** Digits that a spreadsheet may have read as a number: no leading zero, so zeros may have been lost. */
const BARE_DIGITS = /^[1-9]\d*$/;

/**
 * The stored codes that `digits` is with its leading zeros dropped: a
 * product's barcode or numeric internal code. A UPC-A and its EAN-13 form (one
 * more leading zero) are one product, as at the counter.
 */
function knownForms(digits: string, known: readonly KnownCode[]): string[] {
  const forms = new Set<string>();
  for (const p of known) {
    for (const code of [p.barcode, p.internalCode ?? '']) {
      if (/^\d+$/.test(code) && code.replace(/^0+/, '') === digits) forms.add(code);
    }
  }
  const list = [...forms];
  // "036000291452" and "0036000291452" name the same product.
  const distinct = list.filter((c) => !list.some((o) => o !== c && o.length === c.length + 1 && o === `0${c}`));
  return distinct.length === 1 ? distinct : list.sort();
}

/**
 * The code a bare number stands for when the shop has none of its forms:
 * 9 to 12 digits with a right check digit are an EAN-13 (or its UPC-A, the same
 * product) that lost zeros; 8 or 13 digits are whole; fewer than 8 digits with
 * a right check digit could be an EAN-8, an EAN-13 or the number as it is, so
 * they are left for a person to look at. Other numbers are codes of the shop's
 * own and stay as they are.
 */
function lengthForms(digits: string): string[] {
  const n = digits.length;
  if (n >= 9 && n <= 12 && checkDigitOk(digits)) return [digits.padStart(13, '0')];
  if (n >= 2 && n <= 7 && checkDigitOk(digits)) return [digits.padStart(8, '0'), digits.padStart(13, '0'), digits];
  return [digits];
}

function restored(digits: string, known: readonly KnownCode[]): CodeReading {
  const forms = knownForms(digits, known);
  const options = forms.length > 0 ? forms : lengthForms(digits);
  if (options.length > 1) return { review: options };
  const code = options[0]!;
  return code === digits ? { code } : { code, recovered: true };
}

/** A cell that a spreadsheet keeps as text, written as a formula: ="00017". */
export function unwrapFormulaText(text: string): string {
  const m = /^="(.*)"$/s.exec(text.trim());
  return m ? m[1]!.replaceAll('""', '"') : text;
}

/**
 * A product code from a cell. A code the file stores as a number, or a CSV
 * cell of bare digits (a spreadsheet may have saved it from a number), may
 * have lost its leading zeros: it is given back when the shop's own codes or
 * the code's length and check digit leave only one answer, and left for a
 * person to look at otherwise. A text cell of a spreadsheet keeps its zeros.
 * An exponent that hid digits cannot be undone and is reported.
 */
export function readCode(cell: Cell, known: readonly KnownCode[] = [], textKeepsZeros = false): CodeReading {
  if (typeof cell === 'number') {
    if (!Number.isInteger(cell) || cell < 0 || cell >= 1e20) {
      return { error: `El código ${cellText(cell)} perdió dígitos en la planilla (formateá la columna como texto y exportala de nuevo)` };
    }
    return cell === 0 ? { code: '0' } : restored(BigInt(cell).toString(), known);
  }
  let text = unwrapFormulaText(cell).replace(SPACES, '');
  if (text === '') return { code: '' };
  text = text.replace(/^(\d+)[.,]0+$/, '$1'); // 7790001000019.0
  if (SCIENTIFIC.test(text)) {
    // Only a right check digit shows that the exponent hid no digits.
    const digits = scientificDigits(text);
    const reading = digits && checkDigitOk(digits) ? restored(digits, known) : null;
    if (reading && 'code' in reading) return { code: reading.code, recovered: true };
    if (reading) return reading;
    return {
      error: `El código ${cell.trim()} perdió dígitos en la planilla (formateá la columna como texto y exportala de nuevo)`,
    };
  }
  if (!/^\d+$/.test(text)) return { code: text.toUpperCase() };
  if (textKeepsZeros) return { code: text };
  if (BARE_DIGITS.test(text)) return restored(text, known);
  // Zeros kept but some lost: a UPC-A or a shortened EAN-13 comes back as its EAN-13.
  if (text.length >= 9 && text.length <= 12 && checkDigitOk(text)) return { code: text.padStart(13, '0'), recovered: true };
  return { code: text };
}

/** A day as stored (2025-03-14) from 2025-03-14, 14/03/2025 or 14-03-25; '' for empty; null when unreadable. */
export function readDay(cell: string): string | null {
  const text = cell.trim();
  if (text === '') return '';
  let m = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ].*)?$/.exec(text);
  let [y, mo, d] = m ? [m[1], m[2], m[3]] : ['', '', ''];
  if (!m) {
    m = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})$/.exec(text);
    if (!m) return null;
    [d, mo, y] = [m[1], m[2], m[3]];
    if (y!.length === 2) y = `20${y}`;
  }
  const day = Number(d);
  const month = Number(mo);
  const date = new Date(Number(y), month - 1, day);
  if (date.getMonth() !== month - 1 || date.getDate() !== day) return null;
  return `${y}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}
