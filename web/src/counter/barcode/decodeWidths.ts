// EAN-13 / EAN-8 / UPC-A from the element widths of one scan line. UPC-A is
// EAN-13 with a first digit 0, so it comes out as 13 digits starting with 0.
import { checkDigitOk } from '../../session/records/checkDigit';
import type { ElementWidths } from './elementWidths';
import { FIRST_DIGIT_PARITY, G_PATTERNS, L_PATTERNS } from './symbology';

const GUARD_RATIO = 1.9; // largest / smallest width of a guard's three elements
const QUIET_ZONE = 5; // modules of light space beside the symbol, at least
const MAX_DIGIT_ERROR = 1.5; // modules, summed over a digit's four widths
const LENGTH_TOLERANCE = 0.13;
const EAN13_WIDTHS = 59; // 3 + 6 × 4 + 5 + 6 × 4 + 3
const EAN8_WIDTHS = 43; // 3 + 4 × 4 + 5 + 4 × 4 + 3
const ADJUSTMENTS = [0, 0.12, -0.12, 0.25, -0.25, 0.4, -0.4]; // ink spread, in narrow widths
const PERCENTILE_SPAN = 200;

const LEFT_SETS_13 = [
  { set: 'L', patterns: L_PATTERNS },
  { set: 'G', patterns: G_PATTERNS },
] as const;
const LEFT_SETS_8 = [{ set: 'L', patterns: L_PATTERNS }] as const;
const RIGHT_SETS = LEFT_SETS_8;

/** A symbol found on a line: its code and where it lies, in the widths' own units from their start. */
export interface FoundSymbol {
  code: string;
  start: number;
  end: number;
}

/** The first code the widths hold, or null. */
export function decodeWidths(line: ElementWidths): string | null {
  return findSymbols(line)[0]?.code ?? null;
}

/**
 * Every symbol the widths hold, left to right. Bars that print thicker (or
 * thinner) than their spaces are tried with a range of corrections, since ink
 * spread and blur shift every edge the same way; the first correction that finds
 * anything gives the answer.
 */
export function findSymbols({ widths, firstDark }: ElementWidths, adjustments = ADJUSTMENTS): FoundSymbol[] {
  const narrow = narrowWidth(widths);
  const adjusted = new Array<number>(widths.length);
  for (const adjustment of adjustments) {
    const shift = adjustment * narrow;
    for (let i = 0; i < widths.length; i++) {
      const dark = (i % 2 === 0) === firstDark;
      adjusted[i] = Math.max(0.05, widths[i]! + (dark ? shift : -shift));
    }
    const found = symbolsIn(adjusted, firstDark);
    if (found.length > 0) {
      // Positions from the widths as measured; the correction moves edges, not the symbol.
      const at = positions(widths);
      return found.map(({ code, first, last }) => ({ code, start: at[first]!, end: at[last]! }));
    }
  }
  return [];
}

/** Where each element starts (and, at the end, where the last one ends). */
function positions(widths: readonly number[]): number[] {
  const at = [0];
  for (let i = 0; i < widths.length; i++) at.push(at[i]! + widths[i]!);
  return at;
}

/** The 25th percentile of the first widths: a good guess of one module. */
function narrowWidth(widths: readonly number[]): number {
  const count = Math.min(PERCENTILE_SPAN, widths.length);
  const sorted = Float64Array.from(widths.slice(0, count)).sort();
  return sorted[Math.floor(0.25 * count)] ?? 1;
}

interface SymbolAt {
  code: string;
  /** Index of the start guard's first element, and one past the end guard's last. */
  first: number;
  last: number;
}

/**
 * The symbols on the line. A symbol needs light space of at least five modules on
 * both sides that was actually seen: a line that starts or ends inside bars shows
 * no quiet zone, and a short symbol found inside a longer one has none.
 */
function symbolsIn(widths: readonly number[], firstDark: boolean): SymbolAt[] {
  const found: SymbolAt[] = [];
  for (let p = firstDark ? 2 : 1; p + EAN8_WIDTHS < widths.length; p += 2) {
    const m = guardModule(widths, p);
    if (m === null) continue;
    if (widths[p - 1]! < QUIET_ZONE * m) continue;
    const symbol = (p + EAN13_WIDTHS < widths.length && readSymbol(widths, p, m, 6)) || readSymbol(widths, p, m, 4);
    if (symbol) {
      found.push(symbol);
      p = symbol.last - 1; // the end guard's last bar; the loop steps on to the next bar
    }
  }
  return found;
}

/** The module width of a guard of three similar elements at i, or null. */
function guardModule(widths: readonly number[], i: number): number | null {
  const a = widths[i];
  const b = widths[i + 1];
  const c = widths[i + 2];
  if (a === undefined || b === undefined || c === undefined) return null;
  if (a <= 0 || b <= 0 || c <= 0) return null;
  if (Math.max(a, b, c) >= GUARD_RATIO * Math.min(a, b, c)) return null;
  return (a + b + c) / 3;
}

interface DigitMatch {
  digit: number;
  set: string;
}

function matchDigit(
  widths: readonly number[],
  i: number,
  sets: readonly { set: string; patterns: readonly (readonly number[])[] }[],
): DigitMatch | null {
  const w0 = widths[i];
  const w1 = widths[i + 1];
  const w2 = widths[i + 2];
  const w3 = widths[i + 3];
  if (w0 === undefined || w1 === undefined || w2 === undefined || w3 === undefined) return null;
  const scale = 7 / (w0 + w1 + w2 + w3);
  const s0 = w0 * scale;
  const s1 = w1 * scale;
  const s2 = w2 * scale;
  const s3 = w3 * scale;
  let best: DigitMatch | null = null;
  let bestError = Infinity;
  for (const { set, patterns } of sets) {
    for (let digit = 0; digit < patterns.length; digit++) {
      const q = patterns[digit]!;
      const error =
        Math.abs(s0 - q[0]!) + Math.abs(s1 - q[1]!) + Math.abs(s2 - q[2]!) + Math.abs(s3 - q[3]!);
      if (error < bestError) {
        bestError = error;
        best = { digit, set };
      }
    }
  }
  return bestError < MAX_DIGIT_ERROR ? best : null;
}

/** The symbol with k digits a half whose start guard is at p, or null. */
function readSymbol(widths: readonly number[], p: number, m: number, k: 4 | 6): SymbolAt | null {
  let i = p + 3;
  let digits = '';
  let parity = '';
  const leftSets = k === 6 ? LEFT_SETS_13 : LEFT_SETS_8;
  for (let d = 0; d < k; d++, i += 4) {
    const match = matchDigit(widths, i, leftSets);
    if (!match) return null;
    digits += match.digit;
    parity += match.set;
  }
  for (let c = 0; c < 5; c++, i++) {
    const w = widths[i];
    if (w === undefined || w < 0.45 * m || w > GUARD_RATIO * m) return null;
  }
  for (let d = 0; d < k; d++, i += 4) {
    const match = matchDigit(widths, i, RIGHT_SETS);
    if (!match) return null;
    digits += match.digit;
  }
  const endModule = guardModule(widths, i);
  if (endModule === null) return null;
  i += 3;

  // A code seen at a slant has wider modules at its near end: the length is
  // measured against the mean of both guards' modules.
  let length = 0;
  for (let j = p; j < i; j++) length += widths[j]!;
  const modules = k === 6 ? 95 : 67;
  if (Math.abs(length / ((m + endModule) / 2) - modules) > LENGTH_TOLERANCE * modules) return null;
  const after = widths[i];
  if (after === undefined || after < QUIET_ZONE * m) return null;

  if (k === 6) {
    const first = FIRST_DIGIT_PARITY.indexOf(parity);
    if (first < 0) return null;
    digits = first + digits;
  }
  return checkDigitOk(digits) ? { code: digits, first: p, last: i } : null;
}
