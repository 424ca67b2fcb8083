// A period's figures from its totals: rankings by the place each entry was
// first met, the derived figures, and copies of the lists (the totals keep
// growing; figures handed to a screen never change).
import type { Place, Ranked, Totals } from './dayTotals';
import { emptyTotals, mergeTotals, metBefore } from './dayTotals';
import type { PeriodFigures, SellerFigures, TopProduct } from './types';

const TOP = 5;

function inPlaceOrder(map: Map<string, Ranked>): Record<string, number> {
  const entries = [...map].sort(([, a], [, b]) => (metBefore(a.place, b.place) ? -1 : metBefore(b.place, a.place) ? 1 : 0));
  const out: Record<string, number> = {};
  for (const [key, e] of entries) out[key] = e.amount;
  return out;
}

/** The best five by revenue; equal revenues in the order first met. One pass, whatever the catalog. */
function topProducts(products: Map<string, { qty: number; revenue: number; place: Place }>): TopProduct[] {
  const best: { name: string; qty: number; revenue: number; place: Place }[] = [];
  const beats = (a: { revenue: number; place: Place }, b: { revenue: number; place: Place }) =>
    a.revenue > b.revenue || (a.revenue === b.revenue && metBefore(a.place, b.place));
  for (const [name, p] of products) {
    if (best.length === TOP && !beats(p, best[TOP - 1] as (typeof best)[number])) continue;
    let i = best.length;
    while (i > 0 && beats(p, best[i - 1] as (typeof best)[number])) i--;
    best.splice(i, 0, { name, qty: p.qty, revenue: p.revenue, place: p.place });
    if (best.length > TOP) best.pop();
  }
  return best.map(({ name, qty, revenue }) => ({ name, qty, revenue }));
}

function newestDayFirst(map: Map<string, number>): Record<string, number> {
  const out: Record<string, number> = {};
  for (const day of [...map.keys()].sort().reverse()) out[day] = map.get(day) as number;
  return out;
}

/** The figures of a period from its totals and what is owed to suppliers. */
export function finish(prefix: string, t: Totals, owedSuppliers: number): PeriodFigures {
  const byMethod = inPlaceOrder(t.byMethod);
  const bySeller: Record<string, SellerFigures> = {};
  for (const [id, s] of t.bySeller) bySeller[id] = { count: s.count, revenue: s.revenue, cogs: s.cogs, byMethod: inPlaceOrder(s.byMethod) };
  const byCategory: Record<string, number> = {};
  for (const [category, amount] of t.byCategory) byCategory[category] = amount;
  const byDay = newestDayFirst(t.byDay);
  const gross = t.revenue - t.cogs;
  const net = gross - t.expTotal - t.ownCost;
  const cashSales = byMethod.efectivo ?? 0;
  let bestDay: PeriodFigures['bestDay'] = null;
  for (const [day, total] of Object.entries(byDay)) {
    if (!bestDay || total > bestDay.total) bestDay = { day, total };
  }
  let bestHour: number | null = null;
  let best = 0;
  t.byHour.forEach((total, hour) => {
    if (total > best) {
      best = total;
      bestHour = hour;
    }
  });
  return {
    prefix,
    sales: t.sales.slice(),
    count: t.count,
    revenue: t.revenue,
    cogs: t.cogs,
    gross,
    expenses: t.expenses.slice(),
    expTotal: t.expTotal,
    own: t.own.slice(),
    ownCost: t.ownCost,
    cashOut: t.cashOut.slice(),
    drawn: t.drawn,
    net,
    byMethod,
    cashSales,
    fiado: byMethod.cuenta ?? 0,
    payments: t.payments.slice(),
    paidTotal: t.paidTotal,
    cashPaid: t.cashPaid,
    cashExpenses: t.cashExpenses,
    purchases: t.purchases.slice(),
    buyTotal: t.buyTotal,
    cashPurchases: t.cashPurchases,
    owedSuppliers,
    cashNet: cashSales + t.cashPaid - t.cashExpenses - t.drawn - t.cashPurchases,
    ticket: t.count > 0 ? t.revenue / t.count : 0,
    marginGross: t.revenue !== 0 ? (gross / t.revenue) * 100 : 0,
    marginNet: t.revenue !== 0 ? (net / t.revenue) * 100 : 0,
    byDay,
    byHour: t.byHour.slice(),
    byUser: inPlaceOrder(t.byUser),
    bySeller,
    byCategory,
    expByDay: newestDayFirst(t.expByDay),
    top: topProducts(t.products),
    bestDay,
    bestHour,
  };
}

/** The totals of several days given newest day first. */
export function mergeDays(days: readonly Totals[]): Totals {
  const t = emptyTotals();
  for (const d of days) mergeTotals(t, d);
  return t;
}

/** The figures of a period from its days, given newest day first, and what is owed to suppliers. */
export function combineDays(prefix: string, days: readonly Totals[], owedSuppliers: number): PeriodFigures {
  return finish(prefix, days.length === 1 ? (days[0] as Totals) : mergeDays(days), owedSuppliers);
}
