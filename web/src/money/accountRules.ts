// The rules of customer accounts: the limit, what a payment may be, the
// quick amounts, and how the list is searched and ordered.
import { fold } from '../counter/barcode/fold';
import { money } from '../session/format';
import { readAmount } from '../session/records/amount';
import { roundCents } from '../session/records/num';
import type { CustomerRecord } from '../session/records/types';

/** The limit is the highest balance accepted: only a balance strictly above it is over. */
export function isOverLimit(c: { debt: number; limit: number }): boolean {
  return c.limit > 0 && c.debt > c.limit;
}

/** A sale on credit of `amount` keeps the customer within the limit (a balance may reach it exactly). */
export function creditAllowed(c: { debt: number; limit: number }, amount: number): boolean {
  return !(c.limit > 0 && roundCents(c.debt + amount) > c.limit);
}

/** What a payment of the typed amount is refused for, or null when it may be recorded. */
export function paymentError(amountText: string, debt: number): string | null {
  const read = readAmount(amountText);
  if (!read.ok) return read.message;
  const amount = read.value;
  if (!(amount > 0)) return 'Poné cuánto te pagó';
  if (amount > debt + 0.01) return `Te está pagando más de lo que debe (${money(debt)})`;
  return null;
}

/** Half the balance to a whole peso, halves upward: 2501 → 1251. */
export function halfOf(debt: number): number {
  return Math.round(debt / 2);
}

// A customer record stays the same object while unchanged: its folded name is worked out once.
const foldedNames = new WeakMap<object, string>();

function foldedName(c: { name: string }): string {
  let folded = foldedNames.get(c);
  if (folded === undefined) foldedNames.set(c, (folded = fold(c.name)));
  return folded;
}

/** The search of the customers list: the folded name contains the folded query, or the phone does. */
export function matchesCustomer(c: { name: string; phone?: unknown }, query: string): boolean {
  const q = fold(query.trim());
  return q === '' || matchesFolded(c, q);
}

function matchesFolded(c: { name: string; phone?: unknown }, q: string): boolean {
  return foldedName(c).includes(q) || String(c.phone ?? '').includes(q);
}

const byName = new Intl.Collator('es', { sensitivity: 'base', numeric: true });

// The active customers in list order, sorted once per change of the customers
// and not again for every letter typed in the search.
const ordered = new WeakMap<readonly CustomerRecord[], CustomerRecord[]>();

function inListOrder(customers: readonly CustomerRecord[]): CustomerRecord[] {
  let list = ordered.get(customers);
  if (!list) {
    list = customers.filter((c) => c.active).sort((a, b) => b.debt - a.debt || byName.compare(a.name, b.name));
    ordered.set(customers, list);
  }
  return list;
}

/** The active customers that match, largest balance first, equal balances by name. */
export function customerList(customers: readonly CustomerRecord[], query: string): CustomerRecord[] {
  const list = inListOrder(customers);
  const q = fold(query.trim());
  if (q === '') return list.slice();
  return list.filter((c) => matchesFolded(c, q));
}

export interface AccountTotals {
  /** Sum of the positive balances, archived customers included. */
  owed: number;
  withDebt: number;
  overLimit: number;
}

export function accountTotals(customers: readonly CustomerRecord[]): AccountTotals {
  let owed = 0;
  let withDebt = 0;
  let overLimit = 0;
  for (const c of customers) {
    if (c.debt > 0) {
      owed += c.debt;
      withDebt++;
    }
    if (isOverLimit(c)) overLimit++;
  }
  return { owed: roundCents(owed), withDebt, overLimit };
}
