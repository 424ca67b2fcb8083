// stockOut: a write-off (breakage, loss, expired goods...). Never takes more
// than the stock on hand.
import { roundQty, toNumber, toText } from '../records/num';
import type { ActionEnv } from './env';
import { changes, MINUS, newId, nowIso, plain, readProduct, stampOf } from './writes';

export interface StockOutArgs {
  productId: string;
  qty: unknown;
  reason: string;
  note?: string;
}

export function stockOut(env: ActionEnv, args: StockOutArgs): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const product = readProduct(env, args.productId);
    if (!product) return;
    const n = Math.min(toNumber(args.qty), product.stock);
    const note = toText(args.note);
    // Taken from what the server holds then (a sale meanwhile counts too), never below 0.
    const w = changes(env).add(`products/${product.id}`, { stock: -roundQty(n) });
    w.set(`movements/${newId(env)}`, {
      at: nowIso(env),
      type: 'baja',
      productId: product.id,
      productName: product.name,
      qty: n,
      unitCost: product.cost,
      supplier: '',
      reason: note ? `${args.reason}: ${note}` : args.reason,
      ...stamp,
    });
    return w.log(stamp, 'baja_stock', `${product.name} ${MINUS}${plain(n)} (${args.reason})`).commit();
  });
}
