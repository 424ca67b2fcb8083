// Runs inside Chromium in place of the served application script: the day and
// month figures over the real data layer's copy of the store. Times the first
// filing of the whole copy, the figures of the history's last day and month
// cold and after one new sale, the cost of filing that sale, the same month
// walked from the records (what a computation without running totals costs),
// and, last, the removal of the whole history through the PC as the device
// sees it.
import { DataLayer } from '../../web/src/data/dataLayer';
import type { JsonValue } from '../../web/src/data/json';
import { dayOfInstant, localDay, monthOf } from '../../web/src/session/records/clock';
import { normSale, withId } from '../../web/src/session/records/normalize';
import { DayIndex } from '../../web/src/reports/figures/dayIndex';
import { periodFigures } from '../../web/src/reports/figures/periodFigures';
import type { FigureRecords } from '../../web/src/reports/figures/types';
import { figures, now, pause, type Figures } from './timing';

export interface FiguresBenchResult {
  docs: number;
  sales: number;
  day: string;
  monthSales: number;
  buildMs: number;
  dayColdMs: number;
  monthColdMs: number;
  applySale: Figures;
  dayAfterSale: Figures;
  monthAfterSale: Figures;
  /** Rounds whose month was summed again from its days instead of taking the sale. */
  monthSummedAgain: number;
  monthWalked: Figures;
  removal: { requestMs: number; deviceMs: number; removed: number } | null;
  heapMB: number;
}

declare global {
  interface Window {
    runFiguresBench: (rounds: number, remove: boolean) => Promise<FiguresBenchResult>;
  }
  interface Performance {
    memory?: { usedJSHeapSize: number };
  }
}

/** The shop's day of the newest sale. */
function newestSaleDay(layer: DataLayer): string {
  let newest = '';
  for (const doc of layer.copy.children('sales').values()) {
    const at = (doc as { at?: unknown } | null)?.at;
    if (typeof at === 'string' && at > newest) newest = at;
  }
  return dayOfInstant(newest) || localDay(new Date());
}

function recordsOf(layer: DataLayer): FigureRecords {
  const of = <T,>(c: string) => [...layer.copy.children(c)].map(([path, doc]) => withId<T>(path.slice(c.length + 1), doc));
  return {
    sales: [...layer.copy.children('sales')].map(([path, doc]) => normSale(path.slice(6), doc)),
    expenses: of('expenses'),
    withdrawals: of('withdrawals'),
    accountMoves: of('accountMoves'),
    purchases: of('purchases'),
  };
}

window.runFiguresBench = async (rounds, remove) => {
  const layer = new DataLayer();
  await layer.connectServer();
  const index = new DayIndex(layer.copy);

  const docs = layer.copy.size;
  const salesHeld = layer.copy.children('sales').size;
  let t = now();
  index.catchUp();
  const buildMs = now() - t;
  const day = newestSaleDay(layer);
  const month = monthOf(day);
  t = now();
  index.figures(day);
  const dayColdMs = now() - t;
  t = now();
  const monthFigures = index.figures(month);
  const monthColdMs = now() - t;

  const product = [...layer.copy.children('products').keys()][0]?.slice('products/'.length) ?? 'p1';
  const applySale: number[] = [];
  const dayAfterSale: number[] = [];
  const monthAfterSale: number[] = [];
  let monthSummedAgain = 0;
  for (let i = 0; i < rounds; i++) {
    // A sale late on that day, as the change stream hands it to the copy.
    const sale: JsonValue = {
      at: `${day}T23:${String(10 + (i % 40)).padStart(2, '0')}:00.000Z`,
      items: [{ name: 'Yerba', qty: 1, price: 1500, cost: 1000, kind: 'product', refId: product, components: [{ productId: product, qty: 1 }] }],
      total: 1500,
      cost: 1000,
      payments: [{ method: 'efectivo', amount: 1500 }],
      method: 'efectivo',
      userId: 'owner-pc',
      userName: 'Marta',
      shiftId: null,
    };
    layer.applyOp({ op: 'set', path: `sales/V-BENCH-${i}`, data: sale });
    t = now();
    index.catchUp();
    applySale.push(now() - t);
    t = now();
    index.figures(day);
    dayAfterSale.push(now() - t);
    // Whether the month's running totals survived the sale (else it is summed again from its days).
    if (!(index as unknown as { months: Map<string, unknown> }).months.has(month)) monthSummedAgain++;
    t = now();
    index.figures(month);
    monthAfterSale.push(now() - t);
    await pause(5);
  }

  const records = recordsOf(layer);
  const monthWalked: number[] = [];
  for (let i = 0; i < Math.min(rounds, 10); i++) {
    t = now();
    periodFigures(records, month);
    monthWalked.push(now() - t);
  }

  let removal: FiguresBenchResult['removal'] = null;
  if (remove) {
    const sales = layer.copy.children('sales').size - rounds;
    t = now();
    const reply = await fetch('/api/purge', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ from: '', to: '', label: 'todo el historial' }),
    });
    const requestMs = now() - t;
    if (!reply.ok) throw new Error(`borrado: ${reply.status} ${await reply.text()}`);
    // The bench's own sales went only into this copy: the server never had them.
    while (layer.copy.children('sales').size > rounds) await pause(5);
    index.figures(month);
    removal = { requestMs, deviceMs: now() - t, removed: sales };
  }

  return {
    docs,
    sales: salesHeld,
    day,
    monthSales: monthFigures.count,
    buildMs,
    dayColdMs,
    monthColdMs,
    applySale: figures(applySale),
    dayAfterSale: figures(dayAfterSale),
    monthAfterSale: figures(monthAfterSale),
    monthSummedAgain,
    monthWalked: figures(monthWalked),
    removal,
    heapMB: (performance.memory?.usedJSHeapSize ?? 0) / 1e6,
  };
};
