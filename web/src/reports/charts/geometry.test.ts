import { describe, expect, it } from 'vitest';
import { dailyChart, hourlyChart, rankingWidths, ringArcs, salesSplit, shownHours } from './geometry';

const hours = (entries: Record<number, number>) => Array.from({ length: 24 }, (_, h) => entries[h] ?? 0);

describe('daily chart', () => {
  it.each([
    [31, ['1', '5', '10', '15', '20', '25', '30']],
    [28, ['1', '5', '10', '15', '20', '25']],
    [4, ['1']],
  ])('a month of %i days labels %j', (days, labels) => {
    const names = Array.from({ length: days }, (_, i) => String(i + 1));
    expect(dailyChart(names.map(() => 0), names).labels.map((l) => l.text)).toEqual(labels);
  });

  it('fills the width in equal slots, highlights the first peak and keeps small days visible', () => {
    const values = [100, 0, 400, 400, 1];
    const chart = dailyChart(values, ['1', '2', '3', '4', '5']);
    const slot = 624 / 5;
    expect(chart.bars.map((b) => b.x)).toEqual(values.map((_, i) => 8 + slot * i + 1.5));
    expect(chart.bars[0]?.width).toBe(slot - 3);
    expect(chart.bars.map((b) => b.fill)).toEqual(['#c7d2fe', '#c7d2fe', '#4f46e5', '#c7d2fe', '#c7d2fe']);
    // Plot height 180 from y 14 to 194; the smallest sale still shows 2 units.
    expect(chart.bars.map((b) => b.height)).toEqual([45, 0, 180, 180, 2]);
    expect(chart.bars[2]?.y).toBe(14);
    expect(chart.points[1]).toEqual({ x: 8 + slot * 1.5, y: 194 });
    expect(chart.grid).toEqual([149, 104, 59, 14]);
    expect(chart.peak?.text.replace(/\s/g, ' ')).toBe('$ 400');
    expect(chart.bars[2]?.tooltip.replace(/\s/g, ' ')).toBe('3: $ 400');
  });

  it('a month without sales has no peak and bars never narrower than 2', () => {
    const names = Array.from({ length: 400 }, (_, i) => String(i + 1));
    const chart = dailyChart(names.map(() => 0), names);
    expect(chart.peak).toBeNull();
    expect(chart.bars.every((b) => b.width === 2 && b.height === 0)).toBe(true);
  });
});

describe('hourly chart', () => {
  it.each([
    ['sales from 10:00 to 12:59', { 10: 500, 11: 800, 12: 300 }, 9, 13],
    ['no sales at all', {}, 6, 23],
    ['a sale just after midnight', { 0: 100, 3: 50 }, 0, 4],
    ['a sale in the last hour', { 22: 100, 23: 50 }, 21, 23],
    ['one hour only', { 15: 10 }, 14, 16],
  ])('%s shows hours %i to %i', (_name, sold, from, to) => {
    expect(shownHours(hours(sold))).toEqual({ from, to });
    expect(hourlyChart(hours(sold)).hours).toEqual(Array.from({ length: to - from + 1 }, (_, i) => from + i));
  });

  it('labels every hour when fewer than ten are shown, else every second', () => {
    expect(hourlyChart(hours({ 10: 1, 12: 1 })).labels.map((l) => l.text)).toEqual(['9h', '10h', '11h', '12h', '13h']);
    expect(hourlyChart(hours({ 8: 1, 20: 1 })).labels.map((l) => l.text)).toEqual(['7h', '9h', '11h', '13h', '15h', '17h', '19h', '21h']);
  });

  it('scales to the busiest hour and highlights the first of equal peaks', () => {
    const chart = hourlyChart(hours({ 10: 600, 11: 600, 12: 150 }));
    // Plot height 150 (16 to 166); bars 2 into a slot of 624/5, 4 narrower than it.
    expect(chart.bars.map((b) => b.height)).toEqual([0, 150, 150, 37.5, 0]);
    expect(chart.bars.map((b) => b.fill === '#4f46e5')).toEqual([false, true, false, false, false]);
    expect(chart.bars[1]?.width).toBeCloseTo(624 / 5 - 4);
    expect(chart.bars[1]?.tooltip.replace(/\s/g, ' ')).toBe('10:00 — $ 600');
    expect(chart.grid).toEqual([91, 16]);
  });
});

describe('distribution ring', () => {
  it('arcs follow each other from the top and negative values count as nothing', () => {
    const { total, arcs } = ringArcs([
      { label: 'a', value: 300, color: '#000' },
      { label: 'b', value: -50, color: '#111' },
      { label: 'c', value: 100, color: '#222' },
    ]);
    expect(total).toBe(400);
    expect(arcs.map((a) => [a.start, a.share, a.percent])).toEqual([
      [0, 0.75, 75],
      [0.75, 0, 0],
      [0.75, 0.25, 25],
    ]);
  });

  it('an empty period draws no arc and says 0%', () => {
    const { total, arcs } = ringArcs([{ label: 'a', value: 0, color: '#000' }]);
    expect([total, arcs[0]?.share, arcs[0]?.percent]).toEqual([0, 0, 0]);
  });

  it.each([
    ['with own use', { revenue: 10000, cogs: 6000, expTotal: 1500, ownCost: 500, net: 2000 }, 4, 'Ventas', 10000, 0],
    ['without own use', { revenue: 10000, cogs: 6000, expTotal: 1500, ownCost: 0, net: 2500 }, 3, 'Ventas', 10000, 0],
    ['a month at a loss', { revenue: 5000, cogs: 3000, expTotal: 3000, ownCost: 0, net: -1000 }, 2, 'Costos', 6000, 1000],
  ])('the split of what was sold, %s, adds up', (_name, f, count, centre, total, loss) => {
    const split = salesSplit(f);
    expect(split.slices).toHaveLength(count);
    expect(split.centre).toBe(centre);
    expect(split.loss).toBe(loss);
    expect(ringArcs(split.slices).total).toBe(total);
  });
});

it('ranking bars are a share of the first, at least 4%', () => {
  expect(rankingWidths([{ revenue: 1000 }, { revenue: 500 }, { revenue: 10 }])).toEqual([100, 50, 4]);
  expect(rankingWidths([{ revenue: 0 }])).toEqual([4]);
});
