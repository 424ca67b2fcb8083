// EAN/UPC digit patterns, as element widths in modules (space, bar, space, bar
// for a left-hand digit; the right-hand set has the same widths starting with a bar).

/** Set L, digits 0 to 9. */
export const L_PATTERNS: readonly (readonly number[])[] = [
  [3, 2, 1, 1],
  [2, 2, 2, 1],
  [2, 1, 2, 2],
  [1, 4, 1, 1],
  [1, 1, 3, 2],
  [1, 2, 3, 1],
  [1, 1, 1, 4],
  [1, 3, 1, 2],
  [1, 2, 1, 3],
  [3, 1, 1, 2],
];

/** Set G: each L pattern reversed. */
export const G_PATTERNS: readonly (readonly number[])[] = L_PATTERNS.map((p) => [...p].reverse());

/** The sets of the six left-hand digits of EAN-13, by the first digit it encodes. */
export const FIRST_DIGIT_PARITY: readonly string[] = [
  'LLLLLL',
  'LLGLGG',
  'LLGGLG',
  'LLGGGL',
  'LGLLGG',
  'LGGLLG',
  'LGGGLL',
  'LGLGLG',
  'LGLGGL',
  'LGGLGL',
];
