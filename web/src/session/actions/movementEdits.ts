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

/** What undoing a movement changes in its product. */
export interface Undo {
  /** Added on the server to what it holds then: stock and promotion units. */
  amounts: { stock: number; promoQty?: number };
  /** Fields set: the cost the intake replaced. */
  fields: Record<string, unknown>;
}

/** The product changes that undo a movement. */
export function undoChanges(
  product: { cost: number },
  m: Pick<Correctable, 'type' | 'qty' | 'unitCost' | 'prevCost' | 'promoQty'>,
): Undo {
  if (m.type === 'baja') return { amounts: { stock: m.qty }, fields: {} };
  const amounts: Undo['amounts'] = { stock: -m.qty };
  if (m.promoQty !== null && m.promoQty > 0) amounts.promoQty = -m.promoQty;
  const fields: Record<string, unknown> = {};
  // A cost changed again since the intake is someone's later decision: keep it.
  if (m.prevCost !== null && product.cost === m.unitCost) fields.cost = m.prevCost;
  return { amounts, fields };
}

export function deleteMovement(env: ActionEnv, movementId: string): void {
  if (!correctable(env, movementId)) return;
  const stamp = stampOf(env);
  env.enqueue(() => {
    const m = correctable(env, movementId);
    if (!m) return;
    // Undone once: refused if another device deleted or corrected it meanwhile.
    const path = `movements/${movementId}`;
    const w = changes(env).expectAsSeen(path, ['type', 'qty']);
    const product = readProduct(env, m.productId);
    if (product) {
      const undo = undoChanges(product, m);
      w.add(`products/${product.id}`, undo.amounts);
      if (Object.keys(undo.fields).length > 0) w.update(`products/${product.id}`, undo.fields);
    }
    if (env.copy.has(`purchases/${movementId}`)) w.delete(`purchases/${movementId}`);
    w.delete(path);
    return w.log(stamp, 'movimiento_eliminado', `${m.type} ${m.productName} ${plain(m.qty)}`).commit();
  });
}

/**
 * What a quantity correction adds to the stock: the difference, taken away
 * for a write-off. The server keeps the result at 0 or above (no action drives
 * stock negative).
 */
export function stockCorrection(type: 'entrada' | 'baja', oldQty: number, newQty: number): number {
  const delta = newQty - oldQty;
  return type === 'entrada' ? delta : -delta;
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
    // The difference rests on the quantity seen: refused if another device
    // corrected or deleted the movement meanwhile.
    const path = `movements/${movementId}`;
    const w = changes(env).expectAsSeen(path, ['type', 'qty']);
    const product = readProduct(env, m.productId);
    if (product) w.add(`products/${product.id}`, { stock: stockCorrection(m.type, old, next) });
    const at = nowIso(env);
    w.update(path, { qty: next, editedAt: at });
    const purchase = env.copy.get(`purchases/${movementId}`);
    if (isJsonObject(purchase) && old > 0) {
      const amount = roundPeso((toNumber(purchase.amount) / old) * next);
      w.update(`purchases/${movementId}`, { qty: next, amount, editedAt: at });
    }
    return w.log(stamp, 'movimiento_editado', `${m.type} ${m.productName}: ${plain(old)} → ${plain(next)}`).commit();
  });
}
