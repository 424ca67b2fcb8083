// The cart rules shared by both counters: what a line is, how stock limits what
// can be added, and the messages the cashier sees. Carts are immutable arrays, so
// a refused change hands back the very same cart.
import { isExpired } from '../catalog/expiry';
import { money, qtyText, shortText } from '../session/format';
import { MAX_LINE_QTY, NUMBER_RULES } from '../session/records/limits';
import { roundQty } from '../session/records/num';
import type { CounterProduct } from './counterProduct';
import type { Flash } from './flash';

export type LineKind = 'product' | 'combo' | 'manual';

/** Stock taken by one unit of a line. */
export interface CartComponent {
  productId: string;
  qty: number;
}

export interface CartLine {
  /** "p-<product id>", "c-<combo id>" or "m-<random id>": the same product scanned again joins its line. */
  key: string;
  kind: LineKind;
  refId: string | null;
  name: string;
  price: number;
  cost: number;
  components: CartComponent[];
  qty: number;
}

export type Cart = readonly CartLine[];

/** What the stock check needs of a product. */
export interface StockProduct {
  name: string;
  stock: number;
}

/** Finds a product by id in the current catalog (undefined when it no longer exists). */
export type ProductLookup = (id: string) => StockProduct | undefined;

export interface CartChange {
  cart: Cart;
  /** The flash to show; null when nothing needs saying. */
  flash: Flash | null;
  /** The cart changed. */
  changed: boolean;
}

export function productKey(productId: string): string {
  return `p-${productId}`;
}

export function cartTotal(cart: Cart): number {
  let total = 0;
  for (const line of cart) total += line.price * line.qty;
  return total;
}

/** The number of units in the cart (the sum of quantities). */
export function cartUnits(cart: Cart): number {
  let units = 0;
  for (const line of cart) units += line.qty;
  return roundQty(units);
}

/** Units of a product that the cart already takes from stock, through every line. */
export function unitsInCart(cart: Cart, productId: string): number {
  let units = 0;
  for (const line of cart) {
    for (const c of line.components) if (c.productId === productId) units += c.qty * line.qty;
  }
  return roundQty(units);
}

/** The name of the first product without stock for n more units of the line, or null when all have it. */
export function stockShortage(cart: Cart, line: CartLine, n: number, lookup: ProductLookup): string | null {
  for (const c of line.components) {
    const product = lookup(c.productId);
    if (!product) return 'producto';
    if (roundQty(unitsInCart(cart, c.productId) + c.qty * n) > product.stock) return product.name;
  }
  return null;
}

function shortageFlash(name: string): Flash {
  return { kind: 'err', text: `Sin stock suficiente: ${shortText(name, 60)}` };
}

const tooManyFlash: Flash = { kind: 'err', text: NUMBER_RULES.lineQty.above };

/** Adds n units of the line, joining the line with the same key; refused when stock is short. */
export function addLine(cart: Cart, line: CartLine, n: number, lookup: ProductLookup): CartChange {
  const short = stockShortage(cart, line, n, lookup);
  if (short !== null) return { cart, flash: shortageFlash(short), changed: false };
  const at = cart.findIndex((l) => l.key === line.key);
  const qty = roundQty((at < 0 ? 0 : (cart[at] as CartLine).qty) + n);
  if (qty > MAX_LINE_QTY) return { cart, flash: tooManyFlash, changed: false };
  const next = at < 0 ? [...cart, { ...line, qty }] : cart.map((l, i) => (i === at ? { ...l, qty } : l));
  const text = `${n !== 1 ? `${qtyText(n)}× ` : ''}${shortText(line.name, 60)} · ${money(line.price)}`;
  return { cart: next, flash: { kind: 'ok', text }, changed: true };
}

/** The line of one product at its current price and cost. */
export function productLine(product: CounterProduct): CartLine {
  return {
    key: productKey(product.id),
    kind: 'product',
    refId: product.id,
    name: product.name,
    price: product.price,
    cost: product.cost,
    components: [{ productId: product.id, qty: 1 }],
    qty: 1,
  };
}

/** What a combo line needs of a combo offer. */
export interface ComboOffer {
  id: string;
  name: string;
  price: number;
  cost: number;
  components: readonly CartComponent[];
}

/** The line of a combo: its price and cost, taking every component's units from stock. */
export function comboLine(combo: ComboOffer): CartLine {
  return {
    key: `c-${combo.id}`,
    kind: 'combo',
    refId: combo.id,
    name: `🎁 ${combo.name}`,
    price: combo.price,
    cost: combo.cost,
    components: combo.components.map((c) => ({ productId: c.productId, qty: c.qty })),
    qty: 1,
  };
}

export interface ProductAdd<P> extends CartChange {
  /** The product to show in the last scanned card; null leaves the card as it was. */
  last: P | null;
}

/** Adds n units of a product: expired ones are refused outright, the rest go through the stock check. */
export function addProduct<P extends CounterProduct>(
  cart: Cart,
  product: P,
  n: number,
  lookup: ProductLookup,
  now: Date,
  /** A price per unit of its own (a scale's label); such a line stays apart from the product's usual one. */
  price?: number,
): ProductAdd<P> {
  if (isExpired(product, now)) {
    return {
      cart,
      flash: { kind: 'err', text: `${shortText(product.name, 60)} está VENCIDO — no se puede vender` },
      changed: false,
      last: null,
    };
  }
  const line = productLine(product);
  const priced = price === undefined ? line : { ...line, key: `${line.key}@${price}`, price };
  return { ...addLine(cart, priced, n, lookup), last: product };
}

/** One more unit of a line, when stock allows. */
export function plusOne(cart: Cart, key: string, lookup: ProductLookup): CartChange {
  const line = cart.find((l) => l.key === key);
  if (!line) return { cart, flash: null, changed: false };
  const short = stockShortage(cart, line, 1, lookup);
  if (short !== null) return { cart, flash: shortageFlash(short), changed: false };
  const qty = roundQty(line.qty + 1);
  if (qty > MAX_LINE_QTY) return { cart, flash: tooManyFlash, changed: false };
  return { cart: cart.map((l) => (l === line ? { ...l, qty } : l)), flash: null, changed: true };
}

/** One unit less; a line left without units goes away. */
export function minusOne(cart: Cart, key: string): Cart {
  return cart.flatMap((l) => (l.key !== key ? [l] : l.qty > 1 ? [{ ...l, qty: roundQty(l.qty - 1) }] : []));
}

export function removeLine(cart: Cart, key: string): Cart {
  return cart.filter((l) => l.key !== key);
}
