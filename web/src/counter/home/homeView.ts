// What the page Inicio shows, from today's figures and the session's lists: an
// administrator sees the whole shop, an employee their own sales. Plain
// functions, so the cards of either role are tested without a page.
import { expiringList } from '../../catalog/expiry';
import type { PeriodFigures } from '../../reports/figures';
import { countText, money } from '../../session/format';
import type { CustomerRecord, Order, Product, WithId } from '../../session/records/types';

export interface HomeCard {
  label: string;
  value: string;
  sub?: string;
  tone: 'sales' | 'profit' | 'stock' | 'expiry' | 'debt' | 'orders';
}

export interface HomeInputs {
  isAdmin: boolean;
  uid: string;
  /** Today's figures (the whole shop); null while unknown. */
  figures: Pick<PeriodFigures, 'count' | 'revenue' | 'cogs' | 'byMethod' | 'bySeller'> | null;
  products: readonly WithId<Product>[];
  customers: readonly CustomerRecord[];
  totalDebt: number;
  orders: readonly WithId<Order>[];
  /** Today, as a moment of the shop's day (expiry counts from it). */
  now: Date;
}

export interface HomeView {
  revenue: number;
  tickets: number;
  profit: number;
  ticket: number;
  /** All of today's sales, whoever sold: what the day's goal bar is fed with. */
  shopRevenue: number;
  byMethod: [method: string, amount: number][];
  lowStock: WithId<Product>[];
  expiring: WithId<Product>[];
  pendingOrders: number;
  pendingTotal: number;
  owing: number;
  cards: HomeCard[];
}

/** The counted sales: the whole shop for an administrator, the person's own for an employee. */
function counted(input: HomeInputs) {
  const f = input.figures;
  if (!f) return { count: 0, revenue: 0, cogs: 0, byMethod: {} as Record<string, number> };
  if (input.isAdmin) return f;
  return f.bySeller[input.uid] ?? { count: 0, revenue: 0, cogs: 0, byMethod: {} };
}

export function homeView(input: HomeInputs): HomeView {
  const own = counted(input);
  const revenue = own.revenue;
  const tickets = own.count;
  const profit = own.revenue - own.cogs;
  const ticket = tickets > 0 ? revenue / tickets : 0;
  const lowStock = input.products.filter((p) => p.stock <= p.minStock);
  const expiring = expiringList(input.products, input.now);
  let pendingOrders = 0;
  let pendingTotal = 0;
  for (const o of input.orders) {
    if (o.status !== 'pendiente') continue;
    pendingOrders++;
    pendingTotal += Number(o.total) || 0;
  }
  const owing = input.customers.filter((c) => c.debt > 0).length;

  const cards: HomeCard[] = [
    { label: 'Ventas de hoy', value: money(revenue), sub: countText(tickets, 'ticket', 'tickets'), tone: 'sales' },
    input.isAdmin
      ? { label: 'Ganancia estimada', value: money(profit), tone: 'profit' }
      : { label: 'Ticket promedio', value: money(ticket), tone: 'profit' },
    { label: 'Stock bajo', value: String(lowStock.length), sub: 'productos', tone: 'stock' },
    { label: 'Por vencer (≤15 d)', value: String(expiring.length), sub: 'productos', tone: 'expiry' },
  ];
  if (input.isAdmin && input.totalDebt > 0) {
    cards.push({ label: 'Fiado en la calle', value: money(input.totalDebt), sub: `${owing} cliente(s)`, tone: 'debt' });
  }
  if (pendingOrders > 0) {
    cards.push({ label: 'Pedidos pendientes', value: String(pendingOrders), sub: money(pendingTotal), tone: 'orders' });
  }
  return {
    revenue,
    tickets,
    profit,
    ticket,
    shopRevenue: input.figures?.revenue ?? 0,
    byMethod: Object.entries(own.byMethod),
    lowStock,
    expiring,
    pendingOrders,
    pendingTotal,
    owing,
    cards,
  };
}
