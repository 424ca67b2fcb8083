// Clock and summary figures shared by the screen benches.

export interface Figures {
  median: number;
  p95: number;
  max: number;
  mean: number;
}

export const now = () => performance.now();
export const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));

export function figures(times: number[]): Figures {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
  return {
    median: at(0.5),
    p95: at(0.95),
    max: sorted.at(-1) ?? 0,
    mean: times.reduce((sum, t) => sum + t, 0) / Math.max(1, times.length),
  };
}

/** The time from `start` to `end`, kept as a user timing named `step` so a trace shows where each step went. */
export function took(step: string, start: number, end: number): number {
  performance.measure(step, { start, end });
  return end - start;
}
