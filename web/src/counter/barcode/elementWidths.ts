// A scan line's grey samples turned into the widths of its dark and light elements.
// The threshold is a local mean rather than a global one, so uneven light across a
// photo (a shadow over half the code) still leaves every bar on the dark side.

export interface ElementWidths {
  /** Widths in samples (fractional) of alternating elements, from the line's first sample to its last. */
  widths: number[];
  /** Whether widths[0] is a dark element (a bar). */
  firstDark: boolean;
}

const MIN_SAMPLES = 80;
const MIN_CROSSINGS = 43; // an EAN-8 symbol alone has 43 elements
const MIN_HALF_WINDOW = 24;
const HYSTERESIS = 0.25; // of the line's mean departure from its local mean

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

  // Hysteresis: the colour changes only once the sample is clearly on the other
  // side of its local mean, so sensor grain on blank paper (the quiet zone) does
  // not cut it into pieces. The edge is placed where the difference crossed zero.
  const margin = hysteresis(diff);
  const crossings: number[] = [];
  let start = 0;
  while (start < n - 1 && Math.abs(diff[start]!) <= margin) start++;
  let light = diff[start]! >= 0;
  const firstLight = light;
  let lastZero = start;
  for (let i = start + 1; i < n; i++) {
    const d0 = diff[i - 1]!;
    const d1 = diff[i]!;
    if (d0 >= 0 !== d1 >= 0) lastZero = i - 1 + d0 / (d0 - d1);
    if (light ? d1 < -margin : d1 > margin) {
      crossings.push(lastZero);
      light = !light;
    }
  }
  if (crossings.length < MIN_CROSSINGS) return null;

  // The line's two ends close the first and last elements, so the light space
  // before and after a symbol is measured too.
  const edges = [0, ...crossings, n - 1];
  const widths = new Array<number>(edges.length - 1);
  for (let i = 1; i < edges.length; i++) widths[i - 1] = edges[i]! - edges[i - 1]!;
  return { widths, firstDark: !firstLight };
}

/** The least departure from the local mean that counts as a change of colour. */
function hysteresis(diff: Float64Array): number {
  let sum = 0;
  for (let i = 0; i < diff.length; i++) sum += Math.abs(diff[i]!);
  return Math.max(2, HYSTERESIS * (sum / diff.length));
}
