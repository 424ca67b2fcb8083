// Exact arithmetic for prices, costs and percentages. Binary floating point
// turns 900 × 1.1 into 990.0000000000001, which "round up to tens" makes 1000,
// and (1 − 900 ÷ 1000) × 100 into 9.999999999999998, whose whole part is 9.
// Here a number is taken as the decimal it prints as (what the person typed,
// what the store holds) and kept as a fraction of big integers, so every rule
// that rounds, compares or takes a whole part sees the exact value.

/** num ÷ den, den always above 0. */
export interface Exact {
  readonly num: bigint;
  readonly den: bigint;
}

export type Amount = number | Exact;

const DECIMAL = /^(-?)(\d+)(?:\.(\d+))?(?:e([+-]?\d+))?$/;

const TEN = 10n;

/** A number as the decimal it prints as; not-a-number and infinities count as 0. */
export function exact(value: Amount): Exact {
  if (typeof value !== 'number') return value;
  if (!Number.isFinite(value)) return { num: 0n, den: 1n };
  const m = DECIMAL.exec(String(value));
  if (!m) return { num: 0n, den: 1n };
  const [, sign, whole, fraction = '', power = '0'] = m;
  const shift = Number(power) - fraction.length;
  const digits = BigInt(`${sign}${whole}${fraction}`);
  return shift >= 0 ? { num: digits * TEN ** BigInt(shift), den: 1n } : { num: digits, den: TEN ** BigInt(-shift) };
}

export function plus(a: Amount, b: Amount): Exact {
  const x = exact(a);
  const y = exact(b);
  return x.den === y.den ? { num: x.num + y.num, den: x.den } : { num: x.num * y.den + y.num * x.den, den: x.den * y.den };
}

export function minus(a: Amount, b: Amount): Exact {
  const y = exact(b);
  return plus(a, { num: -y.num, den: y.den });
}

export function times(a: Amount, b: Amount): Exact {
  const x = exact(a);
  const y = exact(b);
  return { num: x.num * y.num, den: x.den * y.den };
}

/** a ÷ b; b must not be 0. */
export function over(a: Amount, b: Amount): Exact {
  const x = exact(a);
  const y = exact(b);
  if (y.num === 0n) throw new RangeError('división por cero');
  const sign = y.num < 0n ? -1n : 1n;
  return { num: x.num * y.den * sign, den: x.den * y.num * sign };
}

/** The sum of many amounts. */
export function sum(values: Iterable<Amount>): Exact {
  let total: Exact = { num: 0n, den: 1n };
  for (const v of values) total = plus(total, v);
  return total;
}

/** amount × (1 + percent ÷ 100): a price from a margin, or an amount after a rise or a discount. */
export function withPercent(amount: Amount, percent: Amount): Exact {
  return over(times(amount, plus(100, percent)), 100);
}

/** part ÷ whole × 100; whole must not be 0. */
export function percentOf(part: Amount, whole: Amount): Exact {
  return over(times(part, 100), whole);
}

/** −1, 0 or 1 as a is below, equal to or above b. */
export function compare(a: Amount, b: Amount): -1 | 0 | 1 {
  const d = minus(a, b).num;
  return d < 0n ? -1 : d > 0n ? 1 : 0;
}

function floorDiv(a: bigint, b: bigint): bigint {
  const q = a / b;
  return a % b !== 0n && a < 0n !== b < 0n ? q - 1n : q;
}

type Rounding = 'floor' | 'ceil' | 'halfUp';

/** How many steps fit, by the given rounding. */
function steps(x: Exact, step: Exact, rounding: Rounding): bigint {
  if (step.num <= 0n) throw new RangeError('el paso de redondeo tiene que ser mayor que 0');
  const a = x.num * step.den;
  const b = x.den * step.num;
  if (rounding === 'floor') return floorDiv(a, b);
  if (rounding === 'ceil') return -floorDiv(-a, b);
  return floorDiv(2n * a + b, 2n * b);
}

function roundTo(value: Amount, step: Amount, rounding: Rounding): number {
  const s = exact(step);
  return toNumber(times({ num: steps(exact(value), s, rounding), den: 1n }, s));
}

/** To the nearest multiple of step (1 by default; 0.01 for cents), halves upward. */
export function roundHalfUp(value: Amount, step: Amount = 1): number {
  return roundTo(value, step, 'halfUp');
}

/** Up to the next multiple of step (a value already on one stays). */
export function ceilTo(value: Amount, step: Amount = 1): number {
  return roundTo(value, step, 'ceil');
}

/** Down to a multiple of step: the whole part, for step 1. */
export function floorTo(value: Amount, step: Amount = 1): number {
  return roundTo(value, step, 'floor');
}

/** The nearest number; a decimal fraction (den a power of ten) converts without any error of its own. */
export function toNumber(value: Amount): number {
  const x = exact(value);
  const den = x.den.toString();
  if (!/^10*$/.test(den)) return Number(x.num) / Number(x.den);
  const places = den.length - 1;
  const negative = x.num < 0n;
  const digits = (negative ? -x.num : x.num).toString().padStart(places + 1, '0');
  const text = places === 0 ? digits : `${digits.slice(0, -places)}.${digits.slice(-places)}`;
  return Number(negative ? `-${text}` : text);
}
