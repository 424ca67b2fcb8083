// The figures of one day of the shop, kept as sums that add up across days:
// a month is the sum of its days, and a new sale is added to its day without
// going through the day's other sales.
import { dayAndHour, instantMs } from '../../session/records/clock';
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

export interface DayTotals {
  day: string;
  sales: WithId<Sale>[];
  count: number;
  revenue: number;
  cogs: number;
  byMethod: Map<string, Ranked>;
  byHour: number[];
  byUser: Map<string, Ranked>;
  bySeller: Map<string, SellerTotals>;
  products: Map<string, ProductTotals>;
  expenses: WithId<Expense>[];
  expTotal: number;
  cashExpenses: number;
  byCategory: Map<string, number>;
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

/** The local day and hour of a sale on the shop's clock; null when its `at` is not an instant. */
export function saleDayAndHour(sale: { at: string }): { day: string; hour: number } | null {
  const ms = instantMs(sale.at);
  return Number.isNaN(ms) ? null : dayAndHour(ms);
}

function rank(map: Map<string, Ranked>, key: string, amount: number, place: Place): void {
  const entry = map.get(key);
  if (!entry) map.set(key, { amount, place });
  else {
    entry.amount += amount;
    if (metBefore(place, entry.place)) entry.place = place;
  }
}

/** Adds a sale of the day that is not voided. */
export function addSale(t: DayTotals, sale: WithId<Sale>): void {
  // Usually the newest: it goes first.
  let i = 0;
  while (i < t.sales.length && newestFirst(t.sales[i] as WithId<Sale>, sale) < 0) i++;
  t.sales.splice(i, 0, sale);
  countSale(t, sale);
}

// Adds the sale to every sum; its place in the list is the caller's.
function countSale(t: DayTotals, sale: WithId<Sale>): void {
  t.count++;
  t.revenue += sale.total;
  t.cogs += sale.cost;
  const hour = saleDayAndHour(sale)?.hour;
  if (hour !== undefined) t.byHour[hour] = (t.byHour[hour] as number) + sale.total;
  let seller = t.bySeller.get(sale.userId);
  if (!seller) {
    seller = { count: 0, revenue: 0, cogs: 0, byMethod: new Map() };
    t.bySeller.set(sale.userId, seller);
  }
  seller.count++;
  seller.revenue += sale.total;
  seller.cogs += sale.cost;
  sale.payments.forEach((part, index) => {
    const place = { at: sale.at, id: sale.id, index };
    rank(t.byMethod, part.method, part.amount, place);
    rank(seller.byMethod, part.method, part.amount, place);
  });
  rank(t.byUser, sale.userName, sale.total, { at: sale.at, id: sale.id, index: 0 });
  sale.items.forEach((line, index) => {
    const place = { at: sale.at, id: sale.id, index };
    const entry = t.products.get(line.name);
    if (!entry) t.products.set(line.name, { qty: line.qty, revenue: line.price * line.qty, place });
    else {
      entry.qty += line.qty;
      entry.revenue += line.price * line.qty;
      if (metBefore(place, entry.place)) entry.place = place;
    }
  });
}

export function emptyDay(day: string): DayTotals {
  return {
    day,
    sales: [],
    count: 0,
    revenue: 0,
    cogs: 0,
    byMethod: new Map(),
    byHour: new Array<number>(24).fill(0),
    byUser: new Map(),
    bySeller: new Map(),
    products: new Map(),
    expenses: [],
    expTotal: 0,
    cashExpenses: 0,
    byCategory: new Map(),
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

/** The day's figures from its records. */
export function dayTotals(day: string, records: DayRecords): DayTotals {
  const t = emptyDay(day);
  t.sales = records.sales.filter((s) => !s.voided).sort(newestFirst);
  for (const sale of t.sales) countSale(t, sale);

  t.expenses = [...records.expenses].sort(newestFirst);
  for (const e of t.expenses) {
    const amount = toNumber(e.amount);
    t.expTotal += amount;
    if (isCash(e.method)) t.cashExpenses += amount;
    const category = toText(e.category);
    t.byCategory.set(category, (t.byCategory.get(category) ?? 0) + amount);
  }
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
