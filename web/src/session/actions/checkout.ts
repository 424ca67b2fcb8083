// checkout: records a sale, charges a customer's account, takes the stock.
import { localDay, localTime } from '../records/clock';
import { deviceTag, freshDayNumber } from '../records/ids';
import { isJsonObject } from '../../data/json';
import { roundCents, roundQty, toNumber, toText } from '../records/num';
import { payPart } from '../records/normalize';
import type { Component, LineKind, PayPart, Sale, SaleLine, Stamp, WithId } from '../records/types';
import type { ActionEnv } from './env';
import { changes, plain, readProduct, stampOf, type Changes } from './writes';

/** A line of the cart as the counters hand it over; `key` is theirs and is not stored. */
export interface CartLine {
  key?: string;
  kind: LineKind;
  refId?: string | null;
  name: string;
  price: number;
  cost: number;
  qty: number;
  components?: Component[];
}

export interface CheckoutPayment {
  method?: string;
  received?: unknown;
  payments?: readonly { method?: string; amount: unknown }[];
  customer?: { id: string; name: string } | null;
}

function lineOf(l: CartLine): SaleLine {
  return {
    name: toText(l.name),
    qty: toNumber(l.qty),
    price: toNumber(l.price),
    cost: toNumber(l.cost),
    kind: l.kind,
    refId: l.refId ?? null,
    components: (l.components ?? []).map((c) => ({ productId: c.productId, qty: toNumber(c.qty) })),
  };
}

/**
 * The payment parts: the given ones, or one part of the method for the whole
 * total; amounts in cents, parts not above 0 dropped.
 */
export function payParts(pay: CheckoutPayment, total: number): PayPart[] {
  const given = pay.payments && pay.payments.length > 0 ? pay.payments : [{ method: pay.method, amount: total }];
  return given
    .map((p) => {
      const part = payPart(p.method, p.amount);
      return { method: part.method, amount: roundCents(part.amount) };
    })
    .filter((p) => p.amount > 0);
}

/** The method of the largest part (the first of equal ones); cash when there is none. */
export function mainMethod(parts: readonly PayPart[]): string {
  let best: PayPart | undefined;
  for (const p of parts) if (!best || p.amount > best.amount) best = p;
  return best?.method ?? 'efectivo';
}

function sumOf(parts: readonly PayPart[], method: string): number {
  return roundCents(parts.filter((p) => p.method === method).reduce((s, p) => s + p.amount, 0));
}

/** The sale record of a checkout (without id). */
export function buildSale(lines: readonly CartLine[], pay: CheckoutPayment, at: string, stamp: Stamp): Sale {
  const items = lines.map(lineOf);
  const total = roundCents(items.reduce((s, l) => s + l.price * l.qty, 0));
  const cost = roundCents(items.reduce((s, l) => s + l.cost * l.qty, 0));
  const payments = payParts(pay, total);
  const cash = sumOf(payments, 'efectivo');
  const credit = sumOf(payments, 'cuenta');
  const handed = Math.max(toNumber(pay.received), cash);
  const customer = credit > 0 && isJsonObject(pay.customer) ? pay.customer : null;
  return {
    at,
    items,
    total,
    cost,
    method: mainMethod(payments),
    payments,
    split: payments.length > 1,
    received: cash > 0 ? handed : total,
    change: cash > 0 ? roundCents(Math.max(0, handed - cash)) : 0,
    customerId: customer ? customer.id : null,
    customerName: customer ? toText(customer.name) : '',
    ...stamp,
  };
}

/** Units each product gives up, in the order the products are first met. */
export function stockNeed(items: readonly SaleLine[]): Map<string, number> {
  const need = new Map<string, number>();
  for (const line of items) {
    for (const c of line.components) need.set(c.productId, (need.get(c.productId) ?? 0) + c.qty * line.qty);
  }
  return need;
}

/**
 * What selling `units` takes from a product, as amounts the server subtracts
 * from what it holds then (so a sale on another device meanwhile counts too):
 * the stock, and the promotion units while this device sees some left (a sale
 * it made at the regular price takes none). Sold by weight (0,5 kg) an amount
 * keeps thousandths, never binary noise.
 */
export function saleAmounts(product: { promoQty: number }, units: number): { stock: number; promoQty?: number } {
  const amount = -roundQty(units);
  return product.promoQty > 0 ? { stock: amount, promoQty: amount } : { stock: amount };
}

/**
 * Adds a sale's writes to a step: the sale, the customer's account move when
 * part of it goes on the account, the units each product gives up, and the
 * change-log entry. Other writes of the same step (an order marked delivered)
 * go in the same batch, all or nothing.
 */
export function addSale(w: Changes, env: ActionEnv, ticket: string, sale: Sale, now: Date): Changes {
  const stamp: Stamp = { userId: sale.userId, userName: sale.userName, shiftId: sale.shiftId };
  const credit = sumOf(sale.payments, 'cuenta');
  w.set(`sales/${ticket}`, sale);
  if (credit > 0 && sale.customerId !== null) {
    w.set(`accountMoves/${ticket}`, {
      customerId: sale.customerId,
      customerName: sale.customerName,
      type: 'venta',
      amount: credit,
      saleId: ticket,
      date: localDay(now),
      time: localTime(now),
      at: sale.at,
      ...stamp,
    });
  }
  for (const [productId, units] of stockNeed(sale.items)) {
    const product = readProduct(env, productId);
    if (!product) continue;
    const path = `products/${productId}`;
    // A promotion running since before the mark (types.ts, promoOn) gets it,
    // so it reads as ended once its units are gone.
    if (product.promoQty > 0 && !product.promoOn) w.update(path, { promoOn: true });
    w.add(path, saleAmounts(product, units));
  }
  const methods = sale.payments.map((p) => p.method).join('+');
  const fiado = credit > 0 ? ` · fiado a ${sale.customerName}` : '';
  return w.log(stamp, 'venta', `${ticket} · ${methods} · $${plain(sale.total)}${fiado}`);
}

/** A ticket number this tab has not handed out and the copy does not hold. */
export function freshTicket(env: ActionEnv, now: Date): string {
  const ticket = freshDayNumber(
    'V',
    now,
    deviceTag(env.uid()),
    (id) => env.issued.has(id) || env.copy.has(`sales/${id}`),
    () => env.random(),
  );
  env.issued.add(ticket);
  return ticket;
}

export function checkout(env: ActionEnv, lines: readonly CartLine[], pay: CheckoutPayment): WithId<Sale> {
  const now = env.now();
  const ticket = freshTicket(env, now);
  const sale = buildSale(lines, pay, now.toISOString(), stampOf(env));

  env.enqueue(() => addSale(changes(env), env, ticket, sale, now).commit());
  return { ...sale, id: ticket };
}
