// Where the bars, lines and slices of the report charts go, in the units of
// each chart's view box. Plain functions, so the drawing is tested without a page.
import { money } from '../../session/format';

export const CHART_COLORS = {
  highlight: '#4f46e5',
  bar: '#c7d2fe',
  line: '#4338ca',
  axis: '#64748b',
  grid: '#e2e8f0',
} as const;

export interface Bar {
  x: number;
  y: number;
  width: number;
  height: number;
  fill: string;
  tooltip: string;
}

export interface AxisLabel {
  x: number;
  text: string;
}

export interface BarChart {
  width: number;
  height: number;
  /** Radius of the bars' corners. */
  radius: number;
  bars: Bar[];
  /** The slot centres at the tops of the bars (the daily chart's line). */
  points: { x: number; y: number }[];
  /** Heights of the dashed grid lines. */
  grid: number[];
  labels: AxisLabel[];
  /** Height of the axis labels' baseline. */
  labelY: number;
  /** The largest value written above its bar, when above 0. */
  peak: { x: number; y: number; text: string } | null;
}

interface Frame {
  width: number;
  height: number;
  left: number;
  right: number;
  top: number;
  bottom: number;
  /** Space left inside each slot on either side of its bar, the least width and the corner radius. */
  inset: number;
  minWidth: number;
  radius: number;
  labelY: number;
}

const DAILY: Frame = { width: 640, height: 220, left: 8, right: 8, top: 14, bottom: 26, inset: 1.5, minWidth: 2, radius: 3, labelY: 212 };
const HOURLY: Frame = { width: 640, height: 190, left: 8, right: 8, top: 16, bottom: 24, inset: 2, minWidth: 3, radius: 4, labelY: 183 };

const positive = (v: number) => (Number.isFinite(v) && v > 0 ? v : 0);

/**
 * Bars over equal slots. `scaleTop` is the value of a full-height bar; the
 * first bar holding the largest value is highlighted when that value is above 0.
 */
function bars(frame: Frame, values: readonly number[], scaleTop: number, tooltip: (i: number, v: number) => string): Omit<BarChart, 'grid' | 'labels'> {
  const plot = frame.height - frame.top - frame.bottom;
  const base = frame.top + plot;
  const slot = (frame.width - frame.left - frame.right) / Math.max(1, values.length);
  const top = Math.max(1, scaleTop);
  let peakIndex = -1;
  values.forEach((v, i) => {
    if (positive(v) > 0 && (peakIndex < 0 || v > (values[peakIndex] as number))) peakIndex = i;
  });
  const result: Omit<BarChart, 'grid' | 'labels'> = {
    width: frame.width,
    height: frame.height,
    radius: frame.radius,
    bars: [],
    points: [],
    labelY: frame.labelY,
    peak: null,
  };
  values.forEach((raw, i) => {
    const v = positive(raw);
    const h = v > 0 ? Math.max(2, (v / top) * plot) : 0;
    const x = frame.left + slot * i + frame.inset;
    const width = Math.max(frame.minWidth, slot - 2 * frame.inset);
    result.bars.push({ x, y: base - h, width, height: h, fill: i === peakIndex ? CHART_COLORS.highlight : CHART_COLORS.bar, tooltip: tooltip(i, raw) });
    result.points.push({ x: frame.left + slot * (i + 0.5), y: base - h });
    if (i === peakIndex) result.peak = { x: frame.left + slot * (i + 0.5), y: base - h - 4, text: money(v) };
  });
  return result;
}

function gridAt(frame: Frame, shares: readonly number[]): number[] {
  const plot = frame.height - frame.top - frame.bottom;
  return shares.map((p) => frame.top + plot - plot * p);
}

/** The daily chart: one bar per value, labels under the first slot and every fifth (5, 10, …). */
export function dailyChart(values: readonly number[], labels: readonly string[]): BarChart {
  const top = Math.max(0, ...values.map(positive));
  const chart = bars(DAILY, values, top, (i, v) => `${labels[i] ?? ''}: ${money(v)}`);
  const slot = (DAILY.width - DAILY.left - DAILY.right) / Math.max(1, values.length);
  const shown: AxisLabel[] = [];
  values.forEach((_, i) => {
    if (i === 0 || (i + 1) % 5 === 0) shown.push({ x: DAILY.left + slot * (i + 0.5), text: labels[i] ?? '' });
  });
  return { ...chart, grid: gridAt(DAILY, [0.25, 0.5, 0.75, 1]), labels: shown };
}

/** The hours an hourly chart shows: one either side of the hours that sold, else 6 to 23. */
export function shownHours(byHour: readonly number[]): { from: number; to: number } {
  let first = -1;
  let last = -1;
  byHour.forEach((v, h) => {
    if (positive(v) > 0) {
      if (first < 0) first = h;
      last = h;
    }
  });
  if (first < 0) return { from: 6, to: 23 };
  return { from: Math.max(0, first - 1), to: Math.min(23, last + 1) };
}

/** The hourly chart of a day's 24 hourly totals. */
export function hourlyChart(byHour: readonly number[]): BarChart & { hours: number[] } {
  const { from, to } = shownHours(byHour);
  const hours = Array.from({ length: to - from + 1 }, (_, i) => from + i);
  const values = hours.map((h) => byHour[h] ?? 0);
  const top = Math.max(0, ...byHour.map(positive));
  const chart = bars(HOURLY, values, top, (i, v) => `${hours[i]}:00 — ${money(v)}`);
  const slot = (HOURLY.width - HOURLY.left - HOURLY.right) / hours.length;
  const every = hours.length < 10 ? 1 : 2;
  const labels = hours.flatMap((h, i) => (i % every === 0 ? [{ x: HOURLY.left + slot * (i + 0.5), text: `${h}h` }] : []));
  return { ...chart, grid: gridAt(HOURLY, [0.5, 1]), labels, hours };
}

export interface Slice {
  label: string;
  value: number;
  color: string;
}

export interface Arc extends Slice {
  /** Where the arc starts and how much of the ring it takes, as shares of the whole ring (0 at the top, clockwise). */
  start: number;
  share: number;
  /** The share rounded to a whole percent, as the legend shows it. */
  percent: number;
}

export const RING = { size: 200, radius: 80, width: 38, background: '#f1f5f9' } as const;

/** The ring's arcs in list order from the top, clockwise; negative values count as 0. */
export function ringArcs(slices: readonly Slice[]): { total: number; arcs: Arc[] } {
  const total = slices.reduce((sum, s) => sum + positive(s.value), 0);
  let start = 0;
  const arcs = slices.map((s) => {
    const share = total > 0 ? positive(s.value) / total : 0;
    const arc = { ...s, start, share, percent: Math.round(share * 100) };
    start += share;
    return arc;
  });
  return { total, arcs };
}

/**
 * The split of what was sold: cost of goods, expenses, own use and what is
 * left. The cost of goods is part of the revenue, so revenue is the whole the
 * slices make up, not a slice of its own. With a loss the costs are more than
 * what was sold: the ring then shows the costs and the centre says so.
 */
export function salesSplit(f: { revenue: number; cogs: number; expTotal: number; ownCost: number; net: number }): {
  slices: Slice[];
  centre: string;
  loss: number;
} {
  const slices: Slice[] = [
    { label: 'Costo de mercadería', value: f.cogs, color: '#0ea5e9' },
    { label: 'Gastos operativos', value: f.expTotal, color: '#d97706' },
  ];
  if (f.ownCost > 0) slices.push({ label: 'Consumo propio', value: f.ownCost, color: '#e11d48' });
  if (f.net >= 0) {
    slices.push({ label: 'Ganancia neta', value: f.net, color: '#059669' });
    return { slices, centre: 'Ventas', loss: 0 };
  }
  return { slices, centre: 'Costos', loss: -f.net };
}

/** Widths of the ranking bars: each revenue as a percentage of the first (largest), at least 4%. */
export function rankingWidths(top: readonly { revenue: number }[]): number[] {
  const first = positive(top[0]?.revenue ?? 0);
  return top.map((p) => (first > 0 ? Math.max(4, (positive(p.revenue) / first) * 100) : 4));
}

export const RANKING_COLORS = ['#4f46e5', '#059669', '#d97706', '#e11d48', '#0ea5e9'] as const;
