// Customer orders: saved, marked delivered or pending, deleted. Orders never
// touch stock: it moves when the order is charged at the counter.
import { amountOrFail } from '../records/amount';
import { freshDayNumber } from '../records/ids';
import { toText } from '../records/num';
import type { Order, OrderItem } from '../records/types';
import type { ActionEnv } from './env';
import { changes, nowIso, plain, readRecord, stampOf, today } from './writes';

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

function itemsOf(input: OrderInput): OrderItem[] {
  return (input.items ?? []).map((i) => ({
    productId: i.productId ?? null,
    name: toText(i.name),
    qty: amountOrFail(i.qty, 'una cantidad'),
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
    freshDayNumber('O', env.now(), (n) => env.issued.has(n) || env.copy.has(`orders/${n}`), () => env.random());
  env.issued.add(id);
  const stamp = stampOf(env);
  env.enqueue(() => {
    const delivery = input.delivery === true;
    const fee = delivery ? amountOrFail(input.fee) : 0;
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
