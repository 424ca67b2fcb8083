// A period's figures from the totals of its days: sums of sums, rankings by
// the place each entry was first met. Costs the same whatever the history.
import type { DayTotals, Place, Ranked, SellerTotals } from './dayTotals';
import { metBefore } from './dayTotals';
import type { PeriodFigures, SellerFigures, TopProduct } from './types';

const TOP = 5;

function byPlace<T extends { place: Place }>(entries: Map<string, T>): [string, T][] {
  return [...entries].sort(([, a], [, b]) => (metBefore(a.place, b.place) ? -1 : metBefore(b.place, a.place) ? 1 : 0));
}

function mergeRanked(into: Map<string, Ranked>, from: Map<string, Ranked>): void {
  for (const [key, e] of from) {
    const entry = into.get(key);
    if (!entry) into.set(key, { amount: e.amount, place: e.place });
    else {
      entry.amount += e.amount;
      if (metBefore(e.place, entry.place)) entry.place = e.place;
    }
  }
}

function amounts(map: Map<string, Ranked>): Record<string, number> {
  const out: Record<string, number> = {};
  for (const [key, e] of byPlace(map)) out[key] = e.amount;
  return out;
}

/**
 * The figures of a period from its days, given newest day first (the order in
 * which the period's sales are gone through), and what is owed to suppliers.
 */
export function combineDays(prefix: string, days: readonly DayTotals[], owedSuppliers: number): PeriodFigures {
  const f: PeriodFigures = {
    prefix,
    sales: [],
    count: 0,
    revenue: 0,
    cogs: 0,
    gross: 0,
    expenses: [],
    expTotal: 0,
    own: [],
    ownCost: 0,
    cashOut: [],
    drawn: 0,
    net: 0,
    byMethod: {},
    cashSales: 0,
    fiado: 0,
    payments: [],
    paidTotal: 0,
    cashPaid: 0,
    cashExpenses: 0,
    purchases: [],
    buyTotal: 0,
    cashPurchases: 0,
    owedSuppliers,
    cashNet: 0,
    ticket: 0,
    marginGross: 0,
    marginNet: 0,
    byDay: {},
    byHour: new Array<number>(24).fill(0),
    byUser: {},
    bySeller: {},
    byCategory: {},
    expByDay: {},
    top: [],
    bestDay: null,
    bestHour: null,
  };
  const byMethod = new Map<string, Ranked>();
  const byUser = new Map<string, Ranked>();
  const sellers = new Map<string, SellerTotals>();
  const products = new Map<string, { qty: number; revenue: number; place: Place }>();
  const lists = { sales: [] as DayTotals['sales'][], expenses: [] as DayTotals['expenses'][], own: [] as DayTotals['own'][], cashOut: [] as DayTotals['cashOut'][], payments: [] as DayTotals['payments'][], purchases: [] as DayTotals['purchases'][] };

  for (const d of days) {
    f.count += d.count;
    f.revenue += d.revenue;
    f.cogs += d.cogs;
    f.expTotal += d.expTotal;
    f.cashExpenses += d.cashExpenses;
    f.ownCost += d.ownCost;
    f.drawn += d.drawn;
    f.paidTotal += d.paidTotal;
    f.cashPaid += d.cashPaid;
    f.buyTotal += d.buyTotal;
    f.cashPurchases += d.cashPurchases;
    if (d.count > 0) f.byDay[d.day] = d.revenue;
    if (d.expenses.length > 0) f.expByDay[d.day] = d.expTotal;
    for (let h = 0; h < 24; h++) f.byHour[h] = (f.byHour[h] as number) + (d.byHour[h] as number);
    mergeRanked(byMethod, d.byMethod);
    mergeRanked(byUser, d.byUser);
    for (const [id, s] of d.bySeller) {
      let seller = sellers.get(id);
      if (!seller) sellers.set(id, (seller = { count: 0, revenue: 0, cogs: 0, byMethod: new Map() }));
      seller.count += s.count;
      seller.revenue += s.revenue;
      seller.cogs += s.cogs;
      mergeRanked(seller.byMethod, s.byMethod);
    }
    for (const [name, p] of d.products) {
      const entry = products.get(name);
      if (!entry) products.set(name, { qty: p.qty, revenue: p.revenue, place: p.place });
      else {
        entry.qty += p.qty;
        entry.revenue += p.revenue;
        if (metBefore(p.place, entry.place)) entry.place = p.place;
      }
    }
    for (const [category, amount] of d.byCategory) f.byCategory[category] = (f.byCategory[category] ?? 0) + amount;
    lists.sales.push(d.sales);
    lists.expenses.push(d.expenses);
    lists.own.push(d.own);
    lists.cashOut.push(d.cashOut);
    lists.payments.push(d.payments);
    lists.purchases.push(d.purchases);
  }

  f.sales = lists.sales.flat();
  f.expenses = lists.expenses.flat();
  f.own = lists.own.flat();
  f.cashOut = lists.cashOut.flat();
  f.payments = lists.payments.flat();
  f.purchases = lists.purchases.flat();
  f.byMethod = amounts(byMethod);
  f.byUser = amounts(byUser);
  for (const [id, s] of sellers) {
    const seller: SellerFigures = { count: s.count, revenue: s.revenue, cogs: s.cogs, byMethod: amounts(s.byMethod) };
    f.bySeller[id] = seller;
  }
  const ranked = byPlace(products);
  // A stable sort: equal revenues keep the order in which they were first met.
  f.top = ranked
    .map(([name, p]): TopProduct => ({ name, qty: p.qty, revenue: p.revenue }))
    .sort((a, b) => b.revenue - a.revenue)
    .slice(0, TOP);

  f.gross = f.revenue - f.cogs;
  f.net = f.gross - f.expTotal - f.ownCost;
  f.cashSales = f.byMethod.efectivo ?? 0;
  f.fiado = f.byMethod.cuenta ?? 0;
  f.cashNet = f.cashSales + f.cashPaid - f.cashExpenses - f.drawn - f.cashPurchases;
  f.ticket = f.count > 0 ? f.revenue / f.count : 0;
  f.marginGross = f.revenue !== 0 ? (f.gross / f.revenue) * 100 : 0;
  f.marginNet = f.revenue !== 0 ? (f.net / f.revenue) * 100 : 0;
  for (const [day, total] of Object.entries(f.byDay)) {
    if (!f.bestDay || total > f.bestDay.total) f.bestDay = { day, total };
  }
  let best = 0;
  f.byHour.forEach((total, hour) => {
    if (total > best) {
      best = total;
      f.bestHour = hour;
    }
  });
  return f;
}
