// The shop's expenses: recorded, corrected, deleted.
import { amountOrFail } from '../records/amount';
import { toText } from '../records/num';
import type { Expense } from '../records/types';
import type { ActionEnv } from './env';
import { changes, newId, nowIso, plain, readRecord, stampOf, timeNow, today } from './writes';

export interface ExpenseInput {
  date?: string;
  time?: string;
  category?: string;
  description?: string;
  amount?: unknown;
  method?: string;
}

/** Records an expense; without a day it is today's (a record without one would count in no day). */
export function saveExpense(env: ActionEnv, input: ExpenseInput): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const amount = amountOrFail(input.amount);
    const category = toText(input.category);
    const description = toText(input.description);
    return changes(env)
      .set(`expenses/g${newId(env)}`, {
        date: input.date || today(env),
        time: input.time || timeNow(env),
        category,
        description,
        amount,
        method: input.method || 'efectivo',
        at: nowIso(env),
        ...stamp,
      })
      .log(stamp, 'gasto_cargado', `${category} · $${plain(amount)}${description ? ` · ${description}` : ''}`)
      .commit();
  });
}

/** Corrects the fields given. */
export function updateExpense(env: ActionEnv, expenseId: string, input: ExpenseInput): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const fields: Record<string, unknown> = {};
    for (const key of ['date', 'time', 'category', 'description', 'method'] as const) {
      if (input[key] !== undefined) fields[key] = input[key];
    }
    if (input.amount !== undefined) fields.amount = amountOrFail(input.amount);
    fields.editedAt = nowIso(env);
    const stored = readRecord<Expense>(env, 'expenses', expenseId);
    const category = toText(fields.category ?? stored?.category);
    const amount = Number(fields.amount ?? stored?.amount) || 0;
    return changes(env)
      .update(`expenses/${expenseId}`, fields)
      .log(stamp, 'gasto_editado', `${category} · $${plain(amount)}`)
      .commit();
  });
}

export function deleteExpense(env: ActionEnv, expenseId: string): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const expense = readRecord<Expense>(env, 'expenses', expenseId);
    if (!expense) return;
    return changes(env)
      .delete(`expenses/${expenseId}`)
      .log(stamp, 'gasto_eliminado', `${toText(expense.category)} · $${plain(Number(expense.amount) || 0)}`)
      .commit();
  });
}
