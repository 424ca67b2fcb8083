// The EAN/UPC check digit, one rule for every length: over all digits but the
// last, those at an odd distance from the last weigh 3 and the others 1. For
// EAN-13 that is 1, 3, 1, 3, … from the left; for EAN-8 it is 3, 1, 3, ….

/** The check digit that the given digits (the code without its last digit) call for. */
export function checkDigitFor(body: string): number {
  let sum = 0;
  for (let i = 0; i < body.length; i++) {
    const distance = body.length - i; // distance from the check digit that follows
    sum += (body.charCodeAt(i) - 48) * (distance % 2 === 1 ? 3 : 1);
  }
  return (10 - (sum % 10)) % 10;
}

/** True when the text is digits only and its last digit is the right check digit. */
export function checkDigitOk(digits: string): boolean {
  if (digits.length < 2 || !/^\d+$/.test(digits)) return false;
  return checkDigitFor(digits.slice(0, -1)) === digits.charCodeAt(digits.length - 1) - 48;
}
