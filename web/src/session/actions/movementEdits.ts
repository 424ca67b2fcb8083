// Corrections of a stored intake or write-off: deleting it (its stock effect
// undone) or changing its quantity. Other movements are not touched here.
import { isJsonObject } from '../../data/json';
import { roundPeso, toNumber, toText } from '../records/num';
import type { ActionEnv } from './env';
import { changes, nowIso, plain, readProduct, stampOf } from './writes';

interface Correctable {
  type: 'entrada' | 'baja';
  productId: string;
  productName: string;
  qty: number;
  unitCost: number;
  prevCost: number | null;
  promoQty: number | null;
}

/** The movement when it is a stored intake or write-off; undefined otherwise. */
function correctable(env: ActionEnv, id: string): Correctable | undefined {
  const doc = env.copy.get(`movements/${id}`);
  if (!isJsonObject(doc) || (doc.type !== 'entrada' && doc.type !== 'baja')) return undefined;
  const optional = (v: unknown) => (v === undefined || v === null ? null : toNumber(v));
  return {
    type: doc.type,
    productId: toText(doc.productId),
    productName: toText(doc.productName),
    qty: toNumber(doc.qty),
    unitCost: toNumber(doc.unitCost),
    prevCost: optional(doc.prevCost),
    promoQty: optional(doc.promoQty),
  };
}

/** The product changes that undo a movement. */
export function undoChanges(
  product: { stock: number; cost: number; promoQty: number },
  m: Pick<Correctable, 'type' | 'qty' | 'unitCost' | 'prevCost' | 'promoQty'>,
): Record<string, unknown> {
  if (m.type === 'baja') return { stock: product.stock + m.qty };
  const changes: Record<string, unknown> = { stock: Math.max(0, product.stock - m.qty) };
  if (m.promoQty !== null) changes.promoQty = Math.max(0, product.promoQty - m.promoQty);
  // A cost changed again since the intake is someone's later decision: keep it.
  if (m.prevCost !== null && product.cost === m.unitCost) changes.cost = m.prevCost;
  return changes;
}

export function deleteMovement(env: ActionEnv, movementId: string): void {
  if (!correctable(env, movementId)) return;
  const stamp = stampOf(env);
  env.enqueue(() => {
    const m = correctable(env, movementId);
    if (!m) return;
    const w = changes(env);
    const product = readProduct(env, m.productId);
    if (product) w.update(`products/${product.id}`, undoChanges(product, m));
    if (env.copy.has(`purchases/${movementId}`)) w.delete(`purchases/${movementId}`);
    w.delete(`movements/${movementId}`);
    return w.log(stamp, 'movimiento_eliminado', `${m.type} ${m.productName} ${plain(m.qty)}`).commit();
  });
}

/**
 * The stock after a quantity correction. A write-off corrected upwards takes
 * more stock, but never below 0 (no action drives stock negative).
 */
export function stockAfterCorrection(stock: number, type: 'entrada' | 'baja', oldQty: number, newQty: number): number {
  const delta = newQty - oldQty;
  return Math.max(0, type === 'entrada' ? stock + delta : stock - delta);
}

export function editMovementQty(env: ActionEnv, movementId: string, value: unknown): void {
  const next = Math.floor(toNumber(value));
  const allowed = (m: Correctable | undefined): m is Correctable => !!m && next > 0 && next !== m.qty;
  if (!allowed(correctable(env, movementId))) return;
  const stamp = stampOf(env);
  env.enqueue(() => {
    const m = correctable(env, movementId);
    if (!allowed(m)) return;
    const old = m.qty;
    const w = changes(env);
    const product = readProduct(env, m.productId);
    if (product) w.update(`products/${product.id}`, { stock: stockAfterCorrection(product.stock, m.type, old, next) });
    const at = nowIso(env);
    w.update(`movements/${movementId}`, { qty: next, editedAt: at });
    const purchase = env.copy.get(`purchases/${movementId}`);
    if (isJsonObject(purchase) && old > 0) {
      const amount = roundPeso((toNumber(purchase.amount) / old) * next);
      w.update(`purchases/${movementId}`, { qty: next, amount, editedAt: at });
    }
    return w.log(stamp, 'movimiento_editado', `${m.type} ${m.productName}: ${plain(old)} → ${plain(next)}`).commit();
  });
}
