// The rules of customer orders: the lines of the form, the total, the product
// suggestions, the stock a charge would lack, and the list.
import { fold } from '../../counter/barcode/fold';
import { orderQty } from '../../session/actions/orders';
import { toNumber } from '../../session/records/num';
import type { Order, OrderItem, Product, WithId } from '../../session/records/types';

/** A quantity typed or stored, as an order counts it: whole, at least 1. */
export function qtyOf(value: unknown): number {
  return orderQty(toNumber(value));
}

/** The delivery fee setting as a number; 0 when not numeric. */
export function feeOf(setting: unknown): number {
  return toNumber(setting);
}

/** The sum of the lines, plus the fee when the order is delivered. */
export function orderTotal(items: readonly Pick<OrderItem, 'price' | 'qty'>[], delivery: boolean, fee: number): number {
  const goods = items.reduce((s, i) => s + toNumber(i.price) * qtyOf(i.qty), 0);
  return goods + (delivery ? fee : 0);
}

const MIN_QUERY = 2;
const MAX_SUGGESTIONS = 6;

/** Up to six products, in catalog order, whose name, barcode or internal code holds the query; stock does not count. */
export function orderSuggestions<P extends Pick<Product, 'name' | 'barcode' | 'internalCode'>>(products: readonly P[], text: string): P[] {
  const query = fold(text.trim());
  if (query.length < MIN_QUERY) return [];
  const found: P[] = [];
  for (const p of products) {
    if (fold(p.name).includes(query) || fold(p.barcode).includes(query) || fold(p.internalCode).includes(query)) {
      found.push(p);
      if (found.length === MAX_SUGGESTIONS) break;
    }
  }
  return found;
}

/** One more unit of a product: its line grows, or a new line with its current name, price and cost goes last. */
export function addProduct(items: readonly OrderItem[], product: WithId<Pick<Product, 'name' | 'price' | 'cost'>>): OrderItem[] {
  const at = items.findIndex((i) => i.productId === product.id);
  if (at >= 0) return items.map((i, k) => (k === at ? { ...i, qty: qtyOf(i.qty) + 1 } : i));
  return [...items, { productId: product.id, name: product.name, qty: 1, price: product.price, cost: product.cost }];
}

/** "2× Yerba, 1× Azúcar". */
export function itemsText(items: readonly OrderItem[]): string {
  return items.map((i) => `${qtyOf(i.qty)}× ${i.name}`).join(', ');
}

/** The names of the lines whose product is gone or has less stock than ordered. */
export function stockShortages(items: readonly OrderItem[], products: ReadonlyMap<string, Pick<Product, 'stock'>>): string[] {
  return items
    .filter((i) => {
      if (!i.productId) return false;
      const p = products.get(i.productId);
      return !p || p.stock < qtyOf(i.qty);
    })
    .map((i) => i.name);
}

/** What the order shows as the customer: the name, or a stand-in when it has none. */
export function customerOf(order: Pick<Order, 'customerName'>, none: string): string {
  const name = String(order.customerName ?? '').trim();
  return name || none;
}

/** The orders the list shows: pending ones (or all), newest first, at most 100. */
export function orderList<O extends Pick<Order, 'status' | 'at'>>(orders: readonly O[], withDelivered: boolean): O[] {
  return orders
    .filter((o) => withDelivered || o.status === 'pendiente')
    .sort((a, b) => String(b.at ?? '').localeCompare(String(a.at ?? '')))
    .slice(0, 100);
}

/** How many orders wait to go out, and their sum. */
export function pendingTotals(orders: readonly Pick<Order, 'status' | 'total'>[]): { count: number; sum: number } {
  let count = 0;
  let sum = 0;
  for (const o of orders) {
    if (o.status !== 'pendiente') continue;
    count += 1;
    sum += toNumber(o.total);
  }
  return { count, sum };
}
