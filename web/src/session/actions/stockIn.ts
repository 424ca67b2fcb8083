// stockIn: goods received. Raises the stock, updates cost, expiry and
// promotion units, records the intake movement and, unless told not to, the
// purchase (paid now, or owed to the supplier).
import { localDay, localTime } from '../records/clock';
import { methodLabel } from '../records/lists';
import { isJsonObject } from '../../data/json';
import { roundPeso, toNumber, toText } from '../records/num';
import type { Product, WithId } from '../records/types';
import type { ActionEnv } from './env';
import { changes, newId, nowIso, plain, readProduct, stampOf } from './writes';

export interface StockInArgs {
  productId: string;
  qty: unknown;
  cost?: unknown;
  supplier?: string;
  /** Expiry day of the lot received; empty for none. */
  expiry?: string;
  promo?: { qty?: unknown; price?: unknown } | null;
  pack?: { total?: unknown; units?: unknown; bultos?: unknown } | null;
  price?: unknown;
  payment?: { method?: string; amount?: unknown } | null;
}

/** The expiry a product keeps: the oldest lot still on hand decides. */
export function expiryAfterIntake(product: Pick<Product, 'stock' | 'expiry'>, given: string): string {
  if (given === '') return product.expiry;
  if (product.stock > 0 && product.expiry !== '' && product.expiry < given) return product.expiry;
  return given;
}

export interface IntakePlan {
  /** Fields the intake decides: cost, expiry, prices, the promotion's marks. */
  changes: Record<string, unknown>;
  /** Counts the intake raises, added on the server to what it holds then: stock and promotion units. */
  amounts: { stock: number; promoQty?: number };
  newCost: number;
  promoUnits: number;
  reason: string;
  amount: number;
  method: string;
  /** A purchase is recorded. */
  purchase: boolean;
}

/** What an intake changes and records, computed from the product as it is now. */
export function planIntake(product: WithId<Product>, args: StockInArgs): IntakePlan {
  const qty = toNumber(args.qty);
  const newCost = toNumber(args.cost) > 0 ? toNumber(args.cost) : product.cost;
  const changes: Record<string, unknown> = {
    cost: newCost,
    expiry: expiryAfterIntake(product, toText(args.expiry)),
  };
  const amounts: IntakePlan['amounts'] = { stock: qty };
  const promo = isJsonObject(args.promo) ? args.promo : null;
  const promoPrice = toNumber(promo?.price);
  const promoUnits = promo && toNumber(promo.qty) > 0 ? Math.min(toNumber(promo.qty), qty) : 0;
  if (promoUnits > 0) {
    const running = product.promoQty > 0;
    amounts.promoQty = promoUnits;
    changes.promoEnded = false;
    changes.promoOn = true;
    if (promoPrice > 0) {
      changes.regularPrice = running && product.regularPrice > 0 ? product.regularPrice : product.price;
      changes.price = promoPrice;
    }
  }
  if (toNumber(args.price) > 0 && !(promoPrice > 0)) changes.price = toNumber(args.price);

  const pack = isJsonObject(args.pack) ? args.pack : null;
  let reason = 'Ingreso de mercadería';
  if (pack) reason += ` · bulto $${plain(roundPeso(toNumber(pack.total)))} ÷ ${plain(toNumber(pack.units))} u.`;
  if (promoUnits > 0) reason += ` · ${plain(promoUnits)} en promoción`;

  const payment = isJsonObject(args.payment) ? args.payment : null;
  const amount =
    payment && payment.amount !== undefined && payment.amount !== null
      ? toNumber(payment.amount)
      : roundPeso(pack ? toNumber(pack.total) * Math.max(1, toNumber(pack.bultos ?? 1)) : qty * newCost);
  const method = toText(payment?.method) || 'efectivo';
  return { changes, amounts, newCost, promoUnits, reason, amount, method, purchase: amount > 0 && method !== 'ninguno' };
}

/** How the change log tells a purchase: paid and how, or owed to the supplier. */
export function purchaseText(method: string, amount: number): string {
  if (method === 'cuenta_proveedor') return `a pagar al proveedor $${plain(amount)}`;
  return `pagado $${plain(amount)} (${methodLabel(method).toLowerCase()})`;
}

export function stockIn(env: ActionEnv, args: StockInArgs): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const product = readProduct(env, args.productId);
    if (!product) return;
    const stored = env.copy.get(`products/${args.productId}`);
    const prevCost = isJsonObject(stored) && stored.cost !== undefined && stored.cost !== null ? product.cost : null;
    const plan = planIntake(product, args);
    const qty = toNumber(args.qty);
    const supplier = toText(args.supplier);
    const path = `products/${product.id}`;
    const w = changes(env).update(path, plan.changes).add(path, plan.amounts);

    const m = newId(env);
    const at = nowIso(env);
    w.set(`movements/${m}`, {
      at,
      type: 'entrada',
      productId: product.id,
      productName: product.name,
      qty,
      unitCost: plan.newCost,
      supplier,
      reason: plan.reason,
      prevCost,
      promoQty: plan.promoUnits,
      ...stamp,
    });
    if (plan.purchase) {
      const paid = plan.method !== 'cuenta_proveedor';
      const today = env.now();
      w.set(`purchases/${m}`, {
        movementId: m,
        productId: product.id,
        productName: product.name,
        qty,
        unitCost: plan.newCost,
        amount: plan.amount,
        supplier,
        method: plan.method,
        paid,
        paidDate: paid ? localDay(today) : '',
        paidMethod: paid ? plan.method : '',
        date: localDay(today),
        time: localTime(today),
        at,
        ...stamp,
      });
    }
    let detail = `${product.name} +${plain(qty)}`;
    if (supplier) detail += ` · ${supplier}`;
    if (plan.promoUnits > 0) detail += ` (promo ${plain(plan.promoUnits)})`;
    // Only a recorded purchase is reported; "ninguno" records none, and goods
    // taken on the supplier's credit are owed, not paid.
    if (plan.purchase) detail += ` · ${purchaseText(plan.method, plan.amount)}`;
    return w.log(stamp, 'ingreso_stock', detail).commit();
  });
}
