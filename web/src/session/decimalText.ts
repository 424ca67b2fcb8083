// Numbers written as es-AR writes them (a dot between thousands, a decimal
// comma), by hand: the first Intl.NumberFormat a page creates loads the
// locale's data, a quarter of a second on a slow phone before anything is
// drawn. The text is the one Intl gives: the number's shortest decimal form
// rounded half away from zero, trailing zeros dropped.

/** The shortest decimal form of |n| (finite), never in exponent form: 1e21 -> "1000000000000000000000". */
function plainDigits(n: number): string {
  const s = String(Math.abs(n));
  const e = s.indexOf('e');
  if (e < 0) return s;
  const mantissa = s.slice(0, e);
  const digits = mantissa.replace('.', '');
  const point = (mantissa.indexOf('.') < 0 ? mantissa.length : mantissa.indexOf('.')) + Number(s.slice(e + 1));
  if (point >= digits.length) return digits + '0'.repeat(point - digits.length);
  if (point <= 0) return `0.${'0'.repeat(-point)}${digits}`;
  return `${digits.slice(0, point)}.${digits.slice(point)}`;
}

/** A string of digits plus one in its last place: "199" -> "200", "99" -> "100". */
function addOneToLast(digits: string): string {
  let i = digits.length - 1;
  while (i >= 0 && digits[i] === '9') i--;
  if (i < 0) return `1${'0'.repeat(digits.length)}`;
  return digits.slice(0, i) + String(Number(digits[i]) + 1) + '0'.repeat(digits.length - i - 1);
}

function groupThousands(whole: string): string {
  let out = '';
  for (let end = whole.length; end > 0; end -= 3) {
    const start = Math.max(0, end - 3);
    out = out === '' ? whole.slice(start, end) : `${whole.slice(start, end)}.${out}`;
  }
  return out;
}

/**
 * |n| (finite) with at most `places` decimals, in es-AR form, and whether the
 * rounded figure is zero (Intl leaves the sign off a zero amount when asked to).
 */
export function unsignedDecimal(n: number, places: number): { text: string; zero: boolean } {
  const plain = plainDigits(n);
  const point = plain.indexOf('.');
  let whole = point < 0 ? plain : plain.slice(0, point);
  let fraction = point < 0 ? '' : plain.slice(point + 1);
  if (fraction.length > places) {
    const up = fraction.charCodeAt(places) >= 53; // '5'
    const kept = whole + fraction.slice(0, places);
    const rounded = up ? addOneToLast(kept) : kept;
    whole = rounded.slice(0, rounded.length - places);
    fraction = rounded.slice(rounded.length - places);
  }
  fraction = fraction.replace(/0+$/, '');
  const zero = /^0*$/.test(whole) && fraction === '';
  const grouped = groupThousands(whole.replace(/^0+(?=\d)/, ''));
  return { text: fraction === '' ? grouped : `${grouped},${fraction}`, zero };
}
