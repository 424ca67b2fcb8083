import { describe, expect, it } from 'vitest';
import { normSale } from '../../session/records/normalize';
import { periodFigures, type PeriodFigures } from '../figures';
import { fitted, type Ctx } from './canvasPieces';
import { dayPictureHeight } from './dayPicture';
import { monthPictureHeight } from './monthPicture';
import { drawJob, jobHeight, slimJob, type PictureJob } from './pictureJob';

const empty = periodFigures({ sales: [], expenses: [], withdrawals: [], accountMoves: [], purchases: [] }, '2025-03');
const categories = (n: number) => Object.fromEntries(Array.from({ length: n }, (_, i) => [`Categoría ${i}`, 100 * (i + 1)]));
const top = (n: number) => Array.from({ length: n }, (_, i) => ({ name: `P${i}`, qty: 1, revenue: 10 }));
const month = (f: Partial<PeriodFigures>) => ({ ...empty, ...f });

describe('picture heights', () => {
  it.each([
    ['with profit, two rows of tiles', true, 1540 + 196],
    ['without profit, one row', false, 1540],
  ])('the day picture %s', (_name, showProfit, height) => {
    expect(dayPictureHeight(showProfit)).toBe(height);
  });

  it.each([
    ['an empty month', month({}), 1910],
    ['four categories', month({ byCategory: categories(4) }), 1910],
    ['seven categories', month({ byCategory: categories(7) }), 1910 + 3 * 92],
    ['seven categories and own use', month({ byCategory: categories(7), ownCost: 1 }), 1910 + 3 * 92 + 50],
    ['own use of nothing', month({ ownCost: 0 }), 1910],
    ['five best sellers', month({ byCategory: categories(2), top: top(5) }), 1910 + 5 * 52],
    ['everything', month({ byCategory: categories(7), ownCost: 10, top: top(3) }), 1910 + 3 * 92 + 50 + 3 * 52],
  ])('the month picture of %s', (_name, f, height) => {
    expect(monthPictureHeight(f)).toBe(height);
  });
});

describe('texts cut to a width', () => {
  // Each character 10 px wide.
  const ruler = { measureText: (s: string) => ({ width: Array.from(s).length * 10 }) as TextMetrics };
  it.each([
    ['Yerba', 50, 'Yerba'],
    ['Yerba mate', 50, 'Yerb…'],
    ['Alfajor triple', 60, 'Alfaj…'],
    ['Té', 5, '…'],
    ['ñandú 🧉 mate', 80, 'ñandú 🧉…'],
  ])('%s in %i px reads %s', (text, max, shown) => {
    expect(fitted(ruler, text, max)).toBe(shown);
  });
});

describe('a picture sent to the picture worker', () => {
  /** A canvas that writes down every call and setting, each character 10 px wide. */
  function recorder(): { ctx: Ctx; calls: string[] } {
    const calls: string[] = [];
    const gradient = { addColorStop: (...a: unknown[]) => calls.push(`stop ${a.join()}`) };
    const ctx = new Proxy({} as Record<string, unknown>, {
      get: (_t, name: string) => (...args: unknown[]) => {
        calls.push(`${name}(${args.join()})`);
        if (name === 'measureText') return { width: String(args[0]).length * 10 };
        return name === 'createLinearGradient' ? gradient : undefined;
      },
      set: (_t, name: string, value) => (calls.push(`${name}=${String(value)}`), true),
    }) as unknown as Ctx;
    return { ctx, calls };
  }
  const sale = normSale('V-1', { at: '2025-03-05T15:00:00.000Z', total: 900, cost: 500, items: [{ name: 'Yerba', qty: 1, price: 900, cost: 500 }], method: 'qr', userName: 'Marta' });
  const expense = { id: 'g1', date: '2025-03-05', category: 'Luz', amount: 300 };
  const records = { sales: [sale], expenses: [expense], withdrawals: [], accountMoves: [], purchases: [] } as unknown as Parameters<typeof periodFigures>[0];
  const now = new Date(Date.UTC(2025, 2, 5, 23, 45));
  const jobs: [string, PictureJob][] = [
    ['day', { kind: 'day', input: { figures: periodFigures(records, '2025-03-05'), day: '2025-03-05', shop: 'Sol', person: 'Marta', showProfit: true, alerts: { low: 1, expiring: 0, expired: 2 }, now } }],
    ['month', { kind: 'month', input: { figures: periodFigures(records, '2025-03'), previous: periodFigures(records, '2025-02'), month: '2025-03', previousMonth: '2025-02', shop: 'Sol', person: 'Marta', now } }],
  ];

  it.each(jobs)('the %s picture leaves the records behind and draws the same', (_name, job) => {
    const slim = structuredClone(slimJob(job));
    expect(slim.input.figures).not.toHaveProperty('sales');
    expect(slim.input).not.toHaveProperty('previous.sales');
    const full = recorder();
    const sent = recorder();
    drawJob(full.ctx, job);
    drawJob(sent.ctx, slim);
    expect(sent.calls).toEqual(full.calls);
    expect(jobHeight(slim)).toBe(jobHeight(job));
  });
});
