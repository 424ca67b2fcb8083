// Element widths from the edges of a scan line rather than from a threshold.
// In a small or soft photo a one-module space between two bars never gets as
// light as the paper, and a threshold taken over a window that also covers the
// quiet zone misses it; its two edges are still the steepest points of the
// line. Each edge is placed at the peak of the slope, to a fraction of a sample.
import type { ElementWidths } from './elementWidths';

const MIN_SAMPLES = 80;
const MIN_EDGES = 44; // an EAN-8 symbol alone has 43 elements

/**
 * The widths between the line's edges: the peaks of the slope that are at least
 * `share` of the line's strong slopes, alternately falling and rising (of two
 * peaks of the same sense in a row the steeper stays).
 */
export function edgeWidths(samples: ArrayLike<number>, share: number, smooth = false): ElementWidths | null {
  const n = samples.length;
  if (n < MIN_SAMPLES) return null;
  const slope = new Float64Array(n - 1);
  if (smooth) {
    // Over two samples each way: grain averages out, edges a few samples apart stay apart.
    for (let i = 0; i < n - 1; i++) {
      const a = samples[Math.max(0, i - 1)]!;
      const b = samples[Math.min(n - 1, i + 2)]!;
      slope[i] = (b + 2 * samples[i + 1]! - 2 * samples[i]! - a) / 3;
    }
  } else {
    for (let i = 0; i < n - 1; i++) slope[i] = samples[i + 1]! - samples[i]!;
  }
  const least = Math.max(3, share * strongSlope(slope));

  const edges: number[] = [];
  const senses: number[] = [];
  const strengths: number[] = [];
  for (let i = 1; i < n - 2; i++) {
    const s = slope[i]!;
    const a = Math.abs(s);
    if (a < least) continue;
    const before = slope[i - 1]!;
    const after = slope[i + 1]!;
    const peak = s > 0 ? s >= before && s > after : s <= before && s < after;
    if (!peak) continue;
    // Vertex of the parabola through the three slopes; slope[i] sits between samples i and i + 1.
    const curve = before - 2 * s + after;
    const shift = curve === 0 ? 0 : Math.max(-0.5, Math.min(0.5, (before - after) / (2 * curve)));
    const at = i + 0.5 + shift;
    const sense = Math.sign(s);
    const last = senses.length - 1;
    if (last >= 0 && senses[last] === sense) {
      if (a > strengths[last]!) {
        edges[last] = at;
        strengths[last] = a;
      }
      continue;
    }
    edges.push(at);
    senses.push(sense);
    strengths.push(a);
  }
  if (edges.length < MIN_EDGES) return null;
  // The line's two ends close the first and last elements (the quiet zones).
  const all = [0, ...edges, n - 1];
  const widths = new Array<number>(all.length - 1);
  for (let i = 1; i < all.length; i++) widths[i - 1] = all[i]! - all[i - 1]!;
  // Before a falling edge (light to dark) the line is light.
  return { widths, firstDark: senses[0]! > 0 };
}

/** A slope that the line's clear edges reach: the 95th percentile of the slopes' sizes (to a grey level). */
function strongSlope(slope: Float64Array): number {
  const counts = new Uint32Array(256);
  for (let i = 0; i < slope.length; i++) counts[Math.min(255, Math.floor(Math.abs(slope[i]!)))]!++;
  let below = slope.length - Math.floor(0.95 * (slope.length - 1));
  for (let level = 255; level > 0; level--) {
    below -= counts[level]!;
    if (below <= 0) return level;
  }
  return 0;
}
