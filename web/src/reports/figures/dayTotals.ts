// The figures of a span of the shop's days (one day, or a month made of its
// days), kept as sums that add up: a month is the merge of its days, and a
// new sale is added to its day and its month without going through the
// others.
import { dayAndHour, instantMs } from '../../session/records/clock';
import { isDeliveryLine } from '../../session/records/lists';
import { toNumber, toText } from '../../session/records/num';
import type { AccountMove, Expense, Purchase, Sale, WithId, Withdrawal } from '../../session/records/types';

/**
 * Where something is first met going through the sales newest first (by `at`,
 * then by id) and through each sale's parts or lines in order. Rankings keep
 * equal values in this order.
 */
export interface Place {
  at: string;
  id: string;
  index: number;
}

export function metBefore(a: Place, b: Place): boolean {
  if (a.at !== b.at) return a.at > b.at;
  if (a.id !== b.id) return a.id < b.id;
  return a.index < b.index;
}

/** Newest first by `at`, then by id: the order of every list of the figures. */
export function newestFirst(a: { at?: unknown; id: string }, b: { at?: unknown; id: string }): number {
  const x = toText(a.at);
  const y = toText(b.at);
  if (x !== y) return x > y ? -1 : 1;
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

export interface Ranked {
  amount: number;
  place: Place;
}

export interface ProductTotals {
  qty: number;
  revenue: number;
  place: Place;
}

export interface SellerTotals {
  count: number;
  revenue: number;
  cogs: number;
  byMethod: Map<string, Ranked>;
}

/** The records of one day, as the index hands them over. */
export interface DayRecords {
  /** Sales whose `at` falls on the day (voided ones are passed by). */
  sales: readonly WithId<Sale>[];
  /** Expenses, withdrawals and account moves whose `date` is the day. */
  expenses: readonly WithId<Expense>[];
  withdrawals: readonly WithId<Withdrawal>[];
  accountMoves: readonly WithId<AccountMove>[];
  /** Purchases whose `date` is the day. */
  bought: readonly WithId<Purchase>[];
  /** Purchases paid on the day (`paidDate`, else `date`). */
  paid: readonly WithId<Purchase>[];
}

export interface Totals {
  sales: WithId<Sale>[];
  count: number;
  revenue: number;
  cogs: number;
  byMethod: Map<string, Ranked>;
  byDay: Map<string, number>;
  byHour: number[];
  byUser: Map<string, Ranked>;
  bySeller: Map<string, SellerTotals>;
  products: Map<string, ProductTotals>;
  expenses: WithId<Expense>[];
  expTotal: number;
  cashExpenses: number;
  byCategory: Map<string, number>;
  expByDay: Map<string, number>;
  own: WithId<Withdrawal>[];
  ownCost: number;
  cashOut: WithId<Withdrawal>[];
  drawn: number;
  payments: WithId<AccountMove>[];
  paidTotal: number;
  cashPaid: number;
  purchases: WithId<Purchase>[];
  buyTotal: number;
  cashPurchases: number;
}

const isCash = (method: unknown) => method === undefined || method === null || method === '' || method === 'efectivo';

// A sale record never changes (a change makes a new record): its day and hour are worked out once.
const saleTimes = new WeakMap<object, { day: string; hour: number } | null>();

/** The day and hour of a sale on the shop's clock; null when its `at` is not an instant. */
export function saleDayAndHour(sale: { at: string }): { day: string; hour: number } | null {
  let times = saleTimes.get(sale);
  if (times === undefined) {
    const ms = instantMs(sale.at);
    times = Number.isNaN(ms) ? null : dayAndHour(ms);
    saleTimes.set(sale, times);
  }
  return times;
}

function rank(map: Map<string, Ranked>, key: string, amount: number, at: string, id: string, index: number): void {
  const entry = map.get(key);
  if (!entry) map.set(key, { amount, place: { at, id, index } });
  else {
    entry.amount += amount;
    const p = entry.place;
    if (at > p.at || (at === p.at && (id < p.id || (id === p.id && index < p.index)))) entry.place = { at, id, index };
  }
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

function addTo(map: Map<string, number>, key: string, amount: number): void {
  map.set(key, (map.get(key) ?? 0) + amount);
}

function append<T>(into: T[], from: readonly T[]): void {
  for (let i = 0; i < from.length; i++) into.push(from[i] as T);
}

/** Adds a sale that is not voided, in its place among the newest first. */
export function addSale(t: Totals, sale: WithId<Sale>): void {
  // The list is newest first: the sale goes after every sale newer than it.
  let lo = 0;
  let hi = t.sales.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (newestFirst(t.sales[mid] as WithId<Sale>, sale) < 0) lo = mid + 1;
    else hi = mid;
  }
  t.sales.splice(lo, 0, sale);
  countSale(t, sale);
}

// Adds the sale to every sum; its place in the list is the caller's.
function countSale(t: Totals, sale: WithId<Sale>): void {
  t.count++;
  t.revenue += sale.total;
  t.cogs += sale.cost;
  const times = saleDayAndHour(sale);
  if (times) {
    t.byHour[times.hour] = (t.byHour[times.hour] as number) + sale.total;
    addTo(t.byDay, times.day, sale.total);
  }
  let seller = t.bySeller.get(sale.userId);
  if (!seller) {
    seller = { count: 0, revenue: 0, cogs: 0, byMethod: new Map() };
    t.bySeller.set(sale.userId, seller);
  }
  seller.count++;
  seller.revenue += sale.total;
  seller.cogs += sale.cost;
  const { at, id } = sale;
  for (let index = 0; index < sale.payments.length; index++) {
    const part = sale.payments[index] as { method: string; amount: number };
    rank(t.byMethod, part.method, part.amount, at, id, index);
    rank(seller.byMethod, part.method, part.amount, at, id, index);
  }
  rank(t.byUser, sale.userName, sale.total, at, id, 0);
  for (let index = 0; index < sale.items.length; index++) {
    const line = sale.items[index] as { name: string; qty: number; price: number; kind?: string; refId?: string | null };
    if (isDeliveryLine(line)) continue; // a fee, not a product sold
    const entry = t.products.get(line.name);
    if (!entry) t.products.set(line.name, { qty: line.qty, revenue: line.price * line.qty, place: { at, id, index } });
    else {
      entry.qty += line.qty;
      entry.revenue += line.price * line.qty;
      const p = entry.place;
      if (at > p.at || (at === p.at && (id < p.id || (id === p.id && index < p.index)))) entry.place = { at, id, index };
    }
  }
}

export function emptyTotals(): Totals {
  return {
    sales: [],
    count: 0,
    revenue: 0,
    cogs: 0,
    byMethod: new Map(),
    byDay: new Map(),
    byHour: new Array<number>(24).fill(0),
    byUser: new Map(),
    bySeller: new Map(),
    products: new Map(),
    expenses: [],
    expTotal: 0,
    cashExpenses: 0,
    byCategory: new Map(),
    expByDay: new Map(),
    own: [],
    ownCost: 0,
    cashOut: [],
    drawn: 0,
    payments: [],
    paidTotal: 0,
    cashPaid: 0,
    purchases: [],
    buyTotal: 0,
    cashPurchases: 0,
  };
}

/** One day's totals from its records. */
export function dayTotals(day: string, records: DayRecords): Totals {
  const t = emptyTotals();
  t.sales = records.sales.filter((s) => !s.voided).sort(newestFirst);
  for (const sale of t.sales) countSale(t, sale);

  t.expenses = [...records.expenses].sort(newestFirst);
  for (const e of t.expenses) {
    const amount = toNumber(e.amount);
    t.expTotal += amount;
    if (isCash(e.method)) t.cashExpenses += amount;
    addTo(t.byCategory, toText(e.category), amount);
  }
  if (t.expenses.length > 0) t.expByDay.set(day, t.expTotal);
  for (const w of [...records.withdrawals].sort(newestFirst)) {
    if (w.kind === 'mercaderia') {
      t.own.push(w);
      t.ownCost += toNumber(w.amount);
    } else if (w.kind === 'dinero') {
      t.cashOut.push(w);
      t.drawn += toNumber(w.amount);
    }
  }
  for (const m of [...records.accountMoves].sort(newestFirst)) {
    if (m.type !== 'pago') continue;
    t.payments.push(m);
    t.paidTotal += toNumber(m.amount);
    if (isCash(m.method)) t.cashPaid += toNumber(m.amount);
  }
  t.purchases = [...records.bought].sort(newestFirst);
  for (const p of t.purchases) t.buyTotal += toNumber(p.amount);
  for (const p of records.paid) {
    if (p.paid === true && isCash(p.paidMethod)) t.cashPurchases += toNumber(p.amount);
  }
  return t;
}

/** Adds the totals of a span to others; spans must come newest first, so lists stay in order. */
export function mergeTotals(into: Totals, from: Totals): void {
  append(into.sales, from.sales);
  into.count += from.count;
  into.revenue += from.revenue;
  into.cogs += from.cogs;
  mergeRanked(into.byMethod, from.byMethod);
  for (const [day, amount] of from.byDay) addTo(into.byDay, day, amount);
  for (let h = 0; h < 24; h++) into.byHour[h] = (into.byHour[h] as number) + (from.byHour[h] as number);
  mergeRanked(into.byUser, from.byUser);
  for (const [id, s] of from.bySeller) {
    let seller = into.bySeller.get(id);
    if (!seller) into.bySeller.set(id, (seller = { count: 0, revenue: 0, cogs: 0, byMethod: new Map() }));
    seller.count += s.count;
    seller.revenue += s.revenue;
    seller.cogs += s.cogs;
    mergeRanked(seller.byMethod, s.byMethod);
  }
  for (const [name, p] of from.products) {
    const entry = into.products.get(name);
    if (!entry) into.products.set(name, { qty: p.qty, revenue: p.revenue, place: p.place });
    else {
      entry.qty += p.qty;
      entry.revenue += p.revenue;
      if (metBefore(p.place, entry.place)) entry.place = p.place;
    }
  }
  append(into.expenses, from.expenses);
  into.expTotal += from.expTotal;
  into.cashExpenses += from.cashExpenses;
  for (const [category, amount] of from.byCategory) addTo(into.byCategory, category, amount);
  for (const [day, amount] of from.expByDay) addTo(into.expByDay, day, amount);
  append(into.own, from.own);
  into.ownCost += from.ownCost;
  append(into.cashOut, from.cashOut);
  into.drawn += from.drawn;
  append(into.payments, from.payments);
  into.paidTotal += from.paidTotal;
  into.cashPaid += from.cashPaid;
  append(into.purchases, from.purchases);
  into.buyTotal += from.buyTotal;
  into.cashPurchases += from.cashPurchases;
}
