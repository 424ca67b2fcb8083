// The owner's withdrawals: goods taken for own use (out of stock, at cost)
// and money taken out of the drawer.
import { amountOrFail } from '../records/amount';
import { roundQty, toNumber, toText } from '../records/num';
import type { Withdrawal } from '../records/types';
import type { ActionEnv } from './env';
import { changes, MINUS, newId, nowIso, plain, readProduct, readRecord, refuse, stampOf, timeNow, today } from './writes';

export interface WithdrawalInput {
  kind: 'mercaderia' | 'dinero';
  productId?: string;
  /** Units of goods, as typed; rounded down. */
  qty?: unknown;
  /** Money taken, as typed. */
  amount?: unknown;
  note?: string;
  date?: string;
  time?: string;
}

export function saveWithdrawal(env: ActionEnv, input: WithdrawalInput): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const id = `w${newId(env)}`;
    const note = toText(input.note);
    const common = {
      note,
      date: input.date || today(env),
      time: input.time || timeNow(env),
      at: nowIso(env),
      ...stamp,
    };
    const w = changes(env);
    if (input.kind !== 'mercaderia') {
      const amount = amountOrFail(input.amount);
      w.set(`withdrawals/${id}`, { kind: 'dinero', ...common, amount });
      return w.log(stamp, 'retiro_dinero', `$${plain(amount)}${note ? ` · ${note}` : ''}`).commit();
    }
    const product = readProduct(env, toText(input.productId));
    if (!product) refuse('El producto ya no existe');
    // Goods sold by weight are taken in thousandths (2,7 kg), never cut to whole units.
    const n = Math.min(roundQty(amountOrFail(input.qty, 'una cantidad')), product.stock);
    if (!(n > 0)) refuse(`No hay stock de ${product.name}`);
    const unitCost = product.cost;
    const movementId = newId(env);
    w.add(`products/${product.id}`, { stock: -n });
    w.set(`movements/${movementId}`, {
      at: common.at,
      type: 'autoconsumo',
      productId: product.id,
      productName: product.name,
      qty: n,
      unitCost,
      supplier: '',
      reason: note ? `Consumo propio: ${note}` : 'Consumo propio',
      ...stamp,
    });
    w.set(`withdrawals/${id}`, {
      kind: 'mercaderia',
      ...common,
      productId: product.id,
      productName: product.name,
      qty: n,
      unitCost,
      amount: n * unitCost,
      movementId,
    });
    return w
      .log(stamp, 'consumo_propio', `${product.name} ${MINUS}${plain(n)} (costo $${plain(Math.round(n * unitCost))})`)
      .commit();
  });
}

/**
 * Deletes a withdrawal; goods go back to stock and their own-use movement goes.
 * Read again in the step, and the server checks the withdrawal is still there,
 * so a second click or device cannot give the stock back twice.
 */
export function deleteWithdrawal(env: ActionEnv, withdrawalId: string): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const withdrawal = readRecord<Withdrawal>(env, 'withdrawals', withdrawalId);
    if (!withdrawal) return;
    const path = `withdrawals/${withdrawalId}`;
    const w = changes(env).expectAsSeen(path, ['kind', 'qty']);
    const goods = withdrawal.kind === 'mercaderia';
    const qty = toNumber(withdrawal.qty);
    if (goods && withdrawal.productId) {
      const product = readProduct(env, withdrawal.productId);
      if (product) w.add(`products/${product.id}`, { stock: qty });
    }
    if (goods && withdrawal.movementId && env.copy.has(`movements/${withdrawal.movementId}`)) {
      w.delete(`movements/${withdrawal.movementId}`);
    }
    w.delete(path);
    const detail = goods ? `${toText(withdrawal.productName)} +${plain(qty)}` : `$${plain(toNumber(withdrawal.amount))}`;
    return w.log(stamp, 'retiro_eliminado', detail).commit();
  });
}
