// Numbers, codes and days as spreadsheets write them: "$ 1.234,50", "1234.5",
// "12,5", barcodes that lost their leading zeros or turned into 7,79E+12, and
// days as 14/03/2025 or 2025-03-14.
import { checkDigitOk } from '../../session/records/checkDigit';

const SPACES = /[\s\u00a0\u202f]/g;

/** A number as written in a cell, or null when it is none. Empty reads as null too. */
export function readNumber(text: string): number | null {
  let t = text.replace(SPACES, '').replace(/^\$/, '').replace(/^(-?)\$/, '$1');
  if (t === '') return null;
  const comma = t.lastIndexOf(',');
  const dot = t.lastIndexOf('.');
  if (comma >= 0 && dot >= 0) {
    // Both: the later one is the decimal mark, the other groups thousands.
    t = comma > dot ? t.replace(/\./g, '').replace(',', '.') : t.replace(/,/g, '');
  } else if (comma >= 0) {
    t = /^-?\d{1,3}(,\d{3}){2,}$/.test(t) ? t.replace(/,/g, '') : t.replace(',', '.');
  } else if (dot >= 0 && /^-?\d{1,3}(\.\d{3})+$/.test(t)) {
    // "1.500" and "12.345.678": the dot groups thousands here.
    t = t.replace(/\./g, '');
  }
  if (!/^-?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i.test(t)) return null;
  const n = Number(t);
  return Number.isFinite(n) ? n : null;
}

export type CodeReading =
  | { code: string; recovered?: false }
  | { code: string; recovered: true }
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

/**
 * A product code from a cell. Digits that lost their leading zeros (a
 * spreadsheet took them for a number) or came out with an exponent are given
 * back when the length and the check digit leave only one answer; an exponent
 * that hid digits cannot be undone and is reported.
 */
export function readCode(cell: string): CodeReading {
  let text = cell.replace(SPACES, '');
  if (text === '') return { code: '' };
  text = text.replace(/^(\d+)[.,]0+$/, '$1'); // 7790001000019.0
  const scientific = SCIENTIFIC.test(text);
  if (scientific) {
    const digits = scientificDigits(text);
    const code = digits && restoreZeros(digits);
    if (code) return { code, recovered: true };
    return {
      error: `El código ${cell.trim()} perdió dígitos en la planilla (formateá la columna como texto y exportala de nuevo)`,
    };
  }
  if (!/^\d+$/.test(text)) return { code: text.toUpperCase() };
  if (checkDigitOk(text) && (text.length === 13 || text.length === 8)) return { code: text };
  const restored = restoreZeros(text);
  if (restored && restored !== text) return { code: restored, recovered: true };
  return { code: text };
}

/** The EAN-13 (from 9 to 13 digits) or EAN-8 (from 7 or 8) that leading zeros make valid, if any. */
function restoreZeros(digits: string): string | null {
  if (digits.length >= 9 && digits.length <= 13) {
    const code = digits.padStart(13, '0');
    if (checkDigitOk(code)) return code;
  }
  if (digits.length === 7 || digits.length === 8) {
    const code = digits.padStart(8, '0');
    if (checkDigitOk(code)) return code;
  }
  return null;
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
