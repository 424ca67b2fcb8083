// Customer orders: saved, charged, marked delivered or pending, deleted.
// Saving an order never touches stock: it moves when the order is charged.
import { amountOrFail } from '../records/amount';
import { deviceTag, freshDayNumber } from '../records/ids';
import { DELIVERY_LINE } from '../records/lists';
import { toNumber, toText } from '../records/num';
import type { Order, OrderItem } from '../records/types';
import { addSale, buildSale, freshTicket, type CartLine } from './checkout';
import type { ActionEnv } from './env';
import { changes, conditionFailed, nowIso, plain, readRecord, refuse, stampOf, today } from './writes';

export interface OrderInput {
  /** Present to edit that order. */
  id?: string;
  customerName?: string;
  phone?: string;
  address?: string;
  note?: string;
  delivery?: boolean;
  fee?: unknown;
  items?: readonly { productId?: string | null; name?: string; qty?: unknown; price?: unknown; cost?: unknown }[];
  status?: 'pendiente' | 'entregado';
  date?: string;
  at?: string;
}

/** Orders count whole units, at least one of each line. */
export function orderQty(n: number): number {
  const whole = Math.round(n);
  return whole >= 1 ? whole : 1;
}

function itemsOf(input: OrderInput): OrderItem[] {
  return (input.items ?? []).map((i) => ({
    productId: i.productId ?? null,
    name: toText(i.name),
    qty: orderQty(amountOrFail(i.qty, 'una cantidad')),
    price: amountOrFail(i.price),
    cost: amountOrFail(i.cost),
  }));
}

/**
 * Creates or edits an order; returns the order number at once. An edit keeps
 * the stored status, day and time unless it gives them: a delivered order
 * does not open again (and get charged twice) because its lines changed.
 */
export function saveOrder(env: ActionEnv, input: OrderInput): string {
  const editing = Boolean(input.id);
  const id =
    input.id ||
    freshDayNumber('O', env.now(), deviceTag(env.uid()), (n) => env.issued.has(n) || env.copy.has(`orders/${n}`), () => env.random());
  env.issued.add(id);
  const stamp = stampOf(env);
  env.enqueue(() => {
    const delivery = input.delivery === true;
    const fee = delivery ? amountOrFail(input.fee) : 0;
    if (fee < 0) refuse('El costo del envío no puede ser negativo: corregilo en “Datos para los pedidos”.');
    const items = itemsOf(input);
    const total = items.reduce((s, i) => s + i.price * i.qty, 0) + fee;
    const record: Record<string, unknown> = {
      customerName: toText(input.customerName),
      phone: toText(input.phone),
      address: toText(input.address),
      note: toText(input.note),
      delivery,
      fee,
      items,
      total,
      ...stamp,
    };
    const w = changes(env);
    if (editing) {
      const stored = readRecord<Order>(env, 'orders', id);
      if (!stored) refuse('Ese pedido ya no existe: lo borraron desde otro equipo.');
      if (input.status) record.status = input.status;
      if (input.status && stored && input.status !== stored.status) record.statusAt = nowIso(env);
      if (input.date) record.date = input.date;
      if (input.at) record.at = input.at;
      w.update(`orders/${id}`, record);
    } else {
      record.status = input.status || 'pendiente';
      record.date = input.date || today(env);
      record.at = input.at || nowIso(env);
      w.set(`orders/${id}`, record);
    }
    const who = record.customerName || 'sin nombre';
    return w.log(stamp, editing ? 'pedido_editado' : 'pedido_cargado', `${id} · ${who} · $${plain(total)}`).commit();
  });
  return id;
}

export function setOrderStatus(env: ActionEnv, orderId: string, status: 'pendiente' | 'entregado'): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    if (!env.copy.has(`orders/${orderId}`)) return;
    return changes(env)
      .update(`orders/${orderId}`, { status, statusAt: nowIso(env) })
      .log(stamp, status === 'entregado' ? 'pedido_entregado' : 'pedido_pendiente', orderId)
      .commit();
  });
}

/** Deletes an order; a sale already made from it stays. */
export function deleteOrder(env: ActionEnv, orderId: string): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    if (!env.copy.has(`orders/${orderId}`)) return;
    return changes(env).delete(`orders/${orderId}`).log(stamp, 'pedido_borrado', orderId).commit();
  });
}

function chargedAlready(who: string): string {
  return `El pedido de ${who} ya está entregado y cobrado: no se cobró otra vez.`;
}

export interface OrderCharge {
  method?: string;
  /** The account customer, when it goes on the account (`cuenta`). */
  customer?: { id: string; name: string } | null;
}

/** The order, as stored, charged as sale lines: one per item and the delivery when it costs something. */
export function orderSaleLines(order: Pick<Order, 'items' | 'delivery' | 'fee'>): CartLine[] {
  const lines: CartLine[] = (Array.isArray(order.items) ? order.items : []).map((i) => {
    const name = toText(i.name);
    const common = { name, price: toNumber(i.price), cost: toNumber(i.cost), qty: orderQty(toNumber(i.qty)) };
    return i.productId
      ? { ...common, key: `o-${i.productId}`, kind: 'product', refId: i.productId, components: [{ productId: i.productId, qty: 1 }] }
      : { ...common, key: `o-${name}`, kind: 'manual', refId: null, components: [] };
  });
  const fee = toNumber(order.fee);
  if (order.delivery === true && fee > 0) {
    lines.push({ key: 'o-envio', kind: 'manual', ...DELIVERY_LINE, price: fee, cost: 0, qty: 1, components: [] });
  }
  return lines;
}

/**
 * Charges a pending order in one step: the sale (as the counter's checkout
 * records it, with its stock and account move) and the order marked
 * delivered go to the server as one batch, so the order is never delivered
 * without its sale nor sold twice by this device. The step reads the order
 * again when it runs and refuses unless it is still pending: another device
 * may have charged it meanwhile. Returns the ticket number at once.
 */
export function chargeOrder(env: ActionEnv, orderId: string, pay: OrderCharge): string {
  const now = env.now();
  const ticket = freshTicket(env, now);
  const stamp = stampOf(env);
  env.enqueue(() => {
    const order = readRecord<Order>(env, 'orders', orderId);
    if (!order) refuse('Ese pedido ya no existe: lo borraron desde otro equipo.');
    const who = toText(order.customerName).trim() || 'sin nombre';
    if (order.status !== 'pendiente') refuse(chargedAlready(who));
    const method = pay.method || 'efectivo';
    if (method === 'cuenta' && !pay.customer) refuse('Elegí el cliente de la cuenta.');
    const lines = orderSaleLines(order);
    const total = lines.reduce((s, l) => s + l.price * l.qty, 0);
    const sale = buildSale(lines, { payments: [{ method, amount: total }], received: total, customer: pay.customer ?? null }, now.toISOString(), stamp);
    // This copy may not have heard yet of another device's charge: the server
    // checks again, under its lock, that the order is still pending.
    const w = addSale(changes(env).expect(`orders/${orderId}`, { status: 'pendiente' }), env, ticket, sale, now);
    return w
      .update(`orders/${orderId}`, { status: 'entregado', statusAt: nowIso(env), saleId: ticket })
      .log(stamp, 'pedido_entregado', orderId)
      .commit({ conditionMessage: chargedAlready(who) })
      .catch((failure: unknown) => {
        if (conditionFailed(failure)) refuse(chargedAlready(who));
        throw failure;
      });
  });
  return ticket;
}
