// Customer accounts ("fiado"): customers, their payments, and removing them.
import { amountOrFail } from '../records/amount';
import { toText } from '../records/num';
import type { AccountMove, Customer } from '../records/types';
import type { ActionEnv } from './env';
import { changes, newId, nowIso, plain, readRecord, stampOf, timeNow, today } from './writes';

export interface CustomerInput {
  /** Present to edit that customer. */
  id?: string;
  name: string;
  phone?: string;
  /** Credit limit in pesos, 0 for none; typed text is read as an amount. */
  limit?: unknown;
  note?: string;
  active?: boolean;
}

/** Creates or edits a customer; returns the id at once. */
export function saveCustomer(env: ActionEnv, input: CustomerInput): string {
  const editing = Boolean(input.id);
  const id = input.id || `c${newId(env)}`;
  const stamp = stampOf(env);
  env.enqueue(() => {
    const values = {
      name: toText(input.name).trim(),
      phone: toText(input.phone),
      limit: amountOrFail(input.limit, 'un límite'),
      note: toText(input.note),
      active: input.active !== false,
    };
    const w = changes(env);
    if (editing) w.update(`customers/${id}`, values);
    else w.set(`customers/${id}`, { ...values, createdAt: nowIso(env), ...stamp });
    return w.log(stamp, editing ? 'cliente_editado' : 'cliente_creado', values.name).commit();
  });
  return id;
}

/**
 * Removes a customer without account moves; one with moves is archived
 * (hidden from new credit sales, history and debt kept). Read again in the
 * step, so a second click or device does nothing more.
 */
export function deleteCustomer(env: ActionEnv, customerId: string): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const customer = readRecord<Customer>(env, 'customers', customerId);
    if (!customer) return;
    let hasMoves = env.hasMoves?.(customerId) ?? false;
    if (!hasMoves) for (const move of env.copy.children('accountMoves').values()) {
      if ((move as { customerId?: unknown } | null)?.customerId === customerId) {
        hasMoves = true;
        break;
      }
    }
    if (hasMoves && customer.active === false) return;
    const w = changes(env);
    if (hasMoves) w.update(`customers/${customerId}`, { active: false });
    else w.delete(`customers/${customerId}`);
    return w.log(stamp, 'cliente_baja', toText(customer.name) || customerId).commit();
  });
}

export interface PaymentInput {
  customerId: string;
  amount: unknown;
  method?: string;
  note?: string;
  date?: string;
  time?: string;
}

/** A customer pays (part of) their debt. */
export function payAccount(env: ActionEnv, input: PaymentInput): void {
  const customer = env.data().customers.find((c) => c.id === input.customerId);
  const name = customer ? customer.name : '';
  const stamp = stampOf(env);
  env.enqueue(() => {
    const amount = amountOrFail(input.amount);
    const method = input.method || 'efectivo';
    return changes(env)
      .set(`accountMoves/p${newId(env)}`, {
        customerId: input.customerId,
        customerName: name,
        type: 'pago',
        amount,
        method,
        note: toText(input.note),
        date: input.date || today(env),
        time: input.time || timeNow(env),
        at: nowIso(env),
        ...stamp,
      })
      .log(stamp, 'cobro_fiado', `${name} · $${plain(amount)} (${method})`)
      .commit();
  });
}

/**
 * Deletes a payment. A sale's charge goes only by voiding the sale. An older
 * payment that the device does not hold is deleted as the screen read it
 * (`older`, from the PC's range read).
 */
export function deleteAccountMove(env: ActionEnv, moveId: string, older?: AccountMove): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const move = readRecord<AccountMove>(env, 'accountMoves', moveId) ?? older;
    if (!move || move.type === 'venta') return;
    return changes(env)
      .delete(`accountMoves/${moveId}`)
      .log(stamp, 'cobro_borrado', `${toText(move.customerName)} · $${plain(Number(move.amount) || 0)}`)
      .commit();
  });
}
