// voidSale: marks a sale voided, gives its stock back and removes the charge
// on the customer's account. Promotion units are not given back.
import { normProduct, normSale } from '../records/normalize';
import { roundQty } from '../records/num';
import type { Sale } from '../records/types';
import type { ActionEnv, LiveCopy } from './env';
import { changes, conditionFailed, nowIso, plain, readProduct, refuse, stampOf } from './writes';

export interface GiveBack {
  units: Map<string, number>;
  /** Lines whose stock could not be given back. */
  notRestored: number;
}

/**
 * The stock a voided sale gives back. Lines with components give those; older
 * lines without them name their product only by its name, so the product of
 * that name (letter case aside) gets the units, and a renamed one cannot.
 */
export function stockToGiveBack(
  sale: Pick<Sale, 'items'>,
  productIdByName: (lowerName: string) => string | undefined,
): GiveBack {
  const units = new Map<string, number>();
  let notRestored = 0;
  const add = (id: string, n: number) => units.set(id, (units.get(id) ?? 0) + n);
  for (const line of sale.items) {
    if (line.components.length > 0) {
      for (const c of line.components) add(c.productId, c.qty * line.qty);
    } else if (line.kind !== 'manual') {
      const id = productIdByName(line.name.toLowerCase());
      if (id === undefined) notRestored++;
      else add(id, line.qty);
    }
  }
  return { units, notRestored };
}

function productByName(copy: LiveCopy): (lowerName: string) => string | undefined {
  let names: Map<string, string> | undefined;
  return (lowerName) => {
    if (!names) {
      names = new Map();
      for (const [path, doc] of copy.children('products')) {
        const id = path.slice('products/'.length);
        const name = normProduct(id, doc).name.toLowerCase();
        if (!names.has(name)) names.set(name, id);
      }
    }
    return names.get(lowerName);
  };
}

export function voidSale(env: ActionEnv, saleId: string, reason?: string): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const path = `sales/${saleId}`;
    if (!env.copy.has(path)) return;
    const sale = normSale(saleId, env.copy.get(path));
    if (sale.voided) return;
    const back = stockToGiveBack(sale, productByName(env.copy));
    // Voided once: the server refuses it when another device voided it meanwhile,
    // so the stock never comes back twice.
    const w = changes(env).expectAsSeen(path, ['voided']);
    for (const [productId, units] of back.units) {
      if (readProduct(env, productId)) w.add(`products/${productId}`, { stock: roundQty(units) });
    }
    // The charge goes with the sale. The device may not hold it (account moves
    // are held from a day on, data/cut.ts): a sale charged to an account
    // deletes it anyway, and the stream corrects the carried debt.
    const charged = sale.customerId && sale.payments.some((p) => p.method === 'cuenta' && Number(p.amount) > 0);
    if (env.copy.has(`accountMoves/${saleId}`) || charged) w.delete(`accountMoves/${saleId}`);
    w.update(path, {
      voided: true,
      voidedAt: nowIso(env),
      voidedBy: stamp.userName,
      voidReason: reason ?? '',
      stockNotRestored: back.notRestored,
    });
    const missing = back.notRestored > 0 ? ` (${back.notRestored} artículo(s) sin devolver al stock)` : '';
    w.log(stamp, 'venta_anulada', `${saleId} · $${plain(sale.total)}${missing}`);
    // Sent later from the outbox, the refusal is shown with these words too.
    const voidedAlready = `La venta ${saleId} ya se anuló (o se borró) desde otro equipo: no se anuló otra vez.`;
    return w.commit({ conditionMessage: voidedAlready }).catch((failure: unknown) => {
      if (conditionFailed(failure)) refuse(voidedAlready);
      throw failure;
    });
  });
}
