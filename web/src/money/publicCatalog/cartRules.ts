// The customer's cart in the public catalog and the WhatsApp message it
// becomes. The cart lives only in the open page: product id → units, in the
// order the products were first added.
import { money } from '../../session/format';
import { whatsappLink, whatsappNumber } from '../whatsapp';
import type { PublicProduct, PublicShop } from './catalogData';

export type Cart = ReadonlyMap<string, number>;

/** One more unit of a product; a new product goes last. */
export function addOne(cart: Cart, id: string): Cart {
  const next = new Map(cart);
  next.set(id, (cart.get(id) ?? 0) + 1);
  return next;
}

/** One unit less; at 0 the product leaves the cart. */
export function removeOne(cart: Cart, id: string): Cart {
  const next = new Map(cart);
  const left = (cart.get(id) ?? 0) - 1;
  if (left > 0) next.set(id, left);
  else next.delete(id);
  return next;
}

export function removeAll(cart: Cart, id: string): Cart {
  const next = new Map(cart);
  next.delete(id);
  return next;
}

export interface CartLine {
  product: PublicProduct;
  qty: number;
  total: number;
}

/** The cart's lines at today's prices; products no longer shown drop out. */
export function cartLines(cart: Cart, products: ReadonlyMap<string, PublicProduct>): CartLine[] {
  const lines: CartLine[] = [];
  for (const [id, qty] of cart) {
    const product = products.get(id);
    if (product) lines.push({ product, qty, total: product.price * qty });
  }
  return lines;
}

export function subtotalOf(lines: readonly CartLine[]): number {
  return lines.reduce((s, l) => s + l.total, 0);
}

export function unitsOf(lines: readonly CartLine[]): number {
  return lines.reduce((s, l) => s + l.qty, 0);
}

/** The message the customer sends the shop. */
export function orderMessage(lines: readonly CartLine[], shop: Pick<PublicShop, 'shopName' | 'deliveryFee'>, delivery: boolean): string {
  const subtotal = subtotalOf(lines);
  const fee = delivery && shop.deliveryFee > 0 ? shop.deliveryFee : 0;
  const out = [
    `Hola! Quiero hacer un pedido en ${shop.shopName.trim() || 'el local'}:`,
    ...lines.map((l) => `• ${l.qty} × ${l.product.name} — ${money(l.total)}`),
    '',
    `Subtotal: ${money(subtotal)}`,
  ];
  if (fee > 0) out.push(`Envío: ${money(fee)}`);
  out.push(`TOTAL: ${money(subtotal + fee)}`, '');
  // The address is left for the customer to write after the blank.
  out.push(delivery ? 'Es con envío a domicilio. Mi dirección es: ' : 'Paso a retirarlo por el local.');
  return out.join('\n');
}

/** The chat with the shop's number holding the message; without a usable number, WhatsApp asks whom to send it to. */
export function orderLink(shopPhone: string, message: string): string {
  const reading = shopPhone.trim() ? whatsappNumber(shopPhone) : null;
  return whatsappLink(reading?.ok ? reading.digits : '', message);
}
