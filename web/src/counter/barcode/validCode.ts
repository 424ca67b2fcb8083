import { checkDigitOk } from '../../session/records/checkDigit';

// Codes that a camera or photo reading may hand over. Numeric retail codes must
// carry a right check digit, which weeds out most misreads; anything else only
// has to look like a code of the other accepted symbologies.
const OTHER_CODE = /^[A-Za-z0-9\-. $/+%]{4,40}$/;

export function validCode(text: string): boolean {
  const code = text.trim();
  if (/^\d{13}$/.test(code) || /^\d{8}$/.test(code)) return checkDigitOk(code);
  if (/^\d{12}$/.test(code)) return checkDigitOk(`0${code}`); // UPC-A read as EAN-13
  return OTHER_CODE.test(code);
}
