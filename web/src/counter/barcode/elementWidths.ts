// A scan line's grey samples turned into the widths of its dark and light elements.
// The threshold is a local mean rather than a global one, so uneven light across a
// photo (a shadow over half the code) still leaves every bar on the dark side.

export interface ElementWidths {
  /** Widths in samples (fractional) of alternating elements. */
  widths: number[];
  /** Whether widths[0] is a dark element (a bar). */
  firstDark: boolean;
}

const MIN_SAMPLES = 80;
const MIN_CROSSINGS = 43; // an EAN-8 symbol alone has 43 elements
const MIN_HALF_WINDOW = 24;

/** Element widths of the samples with the local mean taken over n ÷ divisor samples a side. */
export function elementWidths(samples: ArrayLike<number>, divisor: number): ElementWidths | null {
  const n = samples.length;
  if (n < MIN_SAMPLES) return null;

  const smooth = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    const cur = samples[i]!;
    const prev = i > 0 ? samples[i - 1]! : cur;
    const next = i < n - 1 ? samples[i + 1]! : cur;
    smooth[i] = (prev + 2 * cur + next) / 4;
  }

  // Prefix sums give each window's mean in constant time.
  const prefix = new Float64Array(n + 1);
  for (let i = 0; i < n; i++) prefix[i + 1] = prefix[i]! + smooth[i]!;
  const half = Math.max(MIN_HALF_WINDOW, Math.floor(n / divisor));
  const diff = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    const lo = Math.max(0, i - half);
    const hi = Math.min(n - 1, i + half);
    diff[i] = smooth[i]! - (prefix[hi + 1]! - prefix[lo]!) / (hi - lo + 1);
  }

  const crossings: number[] = [];
  let light = diff[0]! >= 0;
  for (let i = 1; i < n; i++) {
    const nowLight = diff[i]! >= 0;
    if (nowLight === light) continue;
    const d0 = diff[i - 1]!;
    crossings.push(i - 1 + d0 / (d0 - diff[i]!));
    light = nowLight;
  }
  if (crossings.length < MIN_CROSSINGS) return null;

  const widths = new Array<number>(crossings.length - 1);
  for (let i = 1; i < crossings.length; i++) widths[i - 1] = crossings[i]! - crossings[i - 1]!;
  // A line that starts light turns dark at its first crossing.
  return { widths, firstDark: diff[0]! >= 0 };
}
