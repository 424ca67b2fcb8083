// WhatsApp click-to-chat links from the phone numbers people type here. A
// link needs the international form: for Argentina 54, the 9 of mobiles, the
// area code without its 0 and the number without its 15 ("3757 15-123456" →
// 5493757123456). A number written with its country code is kept; what cannot
// be a phone number is refused with a message, never turned into a link.

/** The service that opens the chats; a setting of this build. */
export const WHATSAPP_BASE = 'https://wa.me';

export type PhoneReading = { ok: true; digits: string } | { ok: false; message: string };

const ALLOWED = /^[\d\s\-().+/]+$/;
// An area code and its number are ten digits in Argentina.
const NATIONAL_LENGTH = 10;

function refused(typed: string): PhoneReading {
  return { ok: false, message: `“${typed}” no es un teléfono: escribilo con la característica, como 3757 123456.` };
}

/** An Argentine number without country code: groups of digits as typed. */
function national(groups: string[]): string | null {
  const g = [...groups];
  if (g[0]?.startsWith('0')) g[0] = g[0].slice(1);
  let digits = g.join('');
  if (digits.length === NATIONAL_LENGTH + 2) {
    // The 15 of a mobile: a group of its own ("3757 15 123456"), else right after the area code.
    const k = g.findIndex((x, i) => i > 0 && x === '15');
    if (k > 0) digits = [...g.slice(0, k), ...g.slice(k + 1)].join('');
    else {
      const at = [2, 3, 4].find((n) => digits.slice(n, n + 2) === '15' && (n !== 2 || digits.startsWith('11')));
      if (at !== undefined) digits = digits.slice(0, at) + digits.slice(at + 2);
    }
  }
  return digits.length === NATIONAL_LENGTH && /^[1-9]/.test(digits) ? digits : null;
}

/** The number in the form a WhatsApp link takes. */
export function whatsappNumber(typed: string): PhoneReading {
  const text = typed.trim();
  if (text === '' || !ALLOWED.test(text)) return refused(typed.trim());
  const groups = text.split(/\D+/).filter((x) => x !== '');
  const all = groups.join('');
  const plus = text.startsWith('+') || all.startsWith('00');
  const withCode = plus ? all.replace(/^00/, '') : all;
  if (plus || (/^54/.test(all) && (all.length === 12 || all.length === 13))) {
    if (withCode.startsWith('54')) {
      // +54 9 3757 123456, +54 3757 15 123456, 5493757123456.
      const rest = withCode.slice(2);
      const first = groups[0] === '54' || groups[0] === '0054' || groups[0] === '+54' ? groups.slice(1) : [rest];
      const noNine = first[0] === '9' ? first.slice(1) : rest.length === 11 && rest.startsWith('9') ? [rest.slice(1)] : first;
      const digits = national(noNine);
      return digits ? { ok: true, digits: `549${digits}` } : refused(typed.trim());
    }
    // Another country: kept as written, if it has the length of a phone number.
    return withCode.length >= 8 && withCode.length <= 15 && !withCode.startsWith('0') ? { ok: true, digits: withCode } : refused(typed.trim());
  }
  const digits = national(groups);
  return digits ? { ok: true, digits: `549${digits}` } : refused(typed.trim());
}

/** The click-to-chat link to a number (digits of whatsappNumber), with an optional message. */
export function whatsappLink(digits: string, text?: string): string {
  const base = `${WHATSAPP_BASE}/${encodeURIComponent(digits)}`;
  return text ? `${base}?text=${encodeURIComponent(text)}` : base;
}
