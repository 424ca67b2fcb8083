// An order key for product names that plain string comparison orders as the
// Spanish collator with numbers by value does (Intl.Collator('es', {numeric})),
// for the names where that can be told without the collator: creating one
// costs a slow phone about a tenth of a second before the first cards.
//
// At the collator's first level, which decides between different names, case
// and accents do not count, ñ is a letter of its own after n, runs of digits
// compare by value, and spaces and ASCII punctuation come before digits, in
// the order below, and digits before letters. A name with anything else
// (another script, a symbol, an emoji, a run of more than 16 digits) has no
// sure key, and neither do two names with the same key (they differ only in
// case or accents, or leading zeros): those are left to the collator.
import { fold } from '../../counter/barcode/fold';

const PUNCTUATION_ORDER = ' _-,;:!?.\'"()[]{}@*/\\&#%`^+<=>|~$';
const RANK = new Map([...PUNCTUATION_ORDER].map((ch, i) => [ch, String.fromCharCode(1 + i)]));
const PUNCTUATION = /[\x20-\x2f\x3a-\x40\x5b-\x60\x7b-\x7e]/g;
const DIGITS = /\d+/g;
const LONG_DIGITS = /\d{17}/;
const ENYE = /ñ/gi;
const HAS_ENYE = /ñ/i;
// What is left of a name with a sure key: ranked punctuation, digits, letters, and the mark after an n that was ñ.
const SURE = /^[\x01-\x210-9a-z\x7f]*$/;
const CONTROL = /[\x00-\x1f\x7f]/;

export interface NameKey {
  /** Compared as plain strings, nearly the collator's order. */
  key: string;
  /** Whether a strictly smaller key means the collator puts the name first. */
  sure: boolean;
}

/** The key of a name; `folded` is fold(name), when the caller has it. */
export function nameKey(name: string, folded = fold(name)): NameKey {
  const letters = HAS_ENYE.test(name) ? fold(name.replace(ENYE, 'n\u007f')) : folded;
  const key = letters.replace(PUNCTUATION, (ch) => RANK.get(ch) ?? ch).replace(DIGITS, (d) => d.padStart(16, '0'));
  return { key, sure: !LONG_DIGITS.test(letters) && !CONTROL.test(name) && SURE.test(key) };
}

/**
 * The first characters of a name's key, up to `length`, told without folding
 * the name: as far as it starts with ASCII letters, spaces and punctuation
 * (a digit's key depends on its whole run, other letters on folding). Enough
 * to know which names come before others without the cost of their keys.
 */
export function keyStart(name: string, length: number): string {
  let start = '';
  for (let i = 0; i < length && i < name.length; i++) {
    const c = name.charCodeAt(i);
    if (c >= 0x61 && c <= 0x7a) start += name[i];
    else if (c >= 0x41 && c <= 0x5a) start += String.fromCharCode(c + 0x20);
    else if (c >= 0x20 && c <= 0x7e && (c < 0x30 || c > 0x39)) start += RANK.get(name[i]!) ?? name[i];
    else break;
  }
  return start;
}

/**
 * Whether names sorted by their keys in plain string order are surely in the
 * collator's order (a stable sort by it would leave them as they are: the
 * same name twice stays where it is).
 */
export function surelyInOrder(names: readonly string[], keys: readonly NameKey[]): boolean {
  for (let i = 0; i < keys.length; i++) {
    if (!keys[i]!.sure) return false;
    if (i > 0 && !(keys[i - 1]!.key < keys[i]!.key) && names[i - 1] !== names[i]) return false;
  }
  return true;
}
