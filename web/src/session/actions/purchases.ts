// Purchases of goods (made by stock intakes): paying one owed to a supplier,
// deleting the money record (the intake and its stock stay).
import { toNumber, toText } from '../records/num';
import type { Purchase } from '../records/types';
import type { ActionEnv } from './env';
import { changes, conditionFailed, nowIso, plain, readRecord, refuse, stampOf, today } from './writes';

/**
 * Pays an owed purchase; one already paid (a second click) is left as it is,
 * and the server refuses the payment when another device paid it meanwhile.
 */
export function payPurchase(env: ActionEnv, purchaseId: string, payment: { method?: string; date?: string } = {}): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const purchase = readRecord<Purchase>(env, 'purchases', purchaseId);
    if (!purchase || purchase.paid === true) return;
    const method = payment.method || 'efectivo';
    const who = toText(purchase.supplier) || toText(purchase.productName) || purchaseId;
    const path = `purchases/${purchaseId}`;
    const paidAlready = `La compra a ${who} ya se pagó (o se borró) desde otro equipo: no se pagó otra vez.`;
    return changes(env)
      .expectAsSeen(path, ['paid'])
      .update(path, { paid: true, paidMethod: method, paidDate: payment.date || today(env), paidAt: nowIso(env) })
      .log(stamp, 'compra_pagada', `${who} · $${plain(toNumber(purchase.amount))} (${method})`)
      .commit({ conditionMessage: paidAlready })
      .catch((failure: unknown) => {
        if (conditionFailed(failure)) refuse(paidAlready);
        throw failure;
      });
  });
}

export function deletePurchase(env: ActionEnv, purchaseId: string): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const purchase = readRecord<Purchase>(env, 'purchases', purchaseId);
    if (!purchase) return;
    return changes(env)
      .delete(`purchases/${purchaseId}`)
      .log(stamp, 'compra_borrada', `${toText(purchase.productName) || purchaseId} · $${plain(toNumber(purchase.amount))}`)
      .commit();
  });
}
