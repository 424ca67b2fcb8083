// How the sale on the counter is paid: the six modes, the split among methods,
// cash with change, and credit with its limit. paymentFigures is recomputed on
// every change; chargeRequest is what "Cobrar" hands to `checkout`.
import { cartTotal, type Cart } from './cart';
import { roundCents } from '../session/records/num';
import { typedNumber } from './typedNumber';

export type SplitMethod = 'efectivo' | 'transferencia' | 'qr' | 'debito' | 'cuenta';
export type PayMode = SplitMethod | 'mixto';

/** The mode buttons, in order. */
export const PAY_MODES: readonly { mode: PayMode; label: string }[] = [
  { mode: 'efectivo', label: 'Efectivo' },
  { mode: 'transferencia', label: 'Transferencia' },
  { mode: 'qr', label: 'QR' },
  { mode: 'debito', label: 'Débito' },
  { mode: 'cuenta', label: 'Fiado' },
  { mode: 'mixto', label: 'Dividido' },
];

/** The methods a split can use, in order. */
export const SPLIT_METHODS: readonly SplitMethod[] = ['efectivo', 'transferencia', 'qr', 'debito', 'cuenta'];

/** Typed split amounts by method. */
export type SplitAmounts = Readonly<Partial<Record<SplitMethod, string>>>;

export interface PaymentState {
  mode: PayMode;
  /** The typed cash received ("Paga con"). */
  cash: string;
  split: SplitAmounts;
  customerId: string | null;
}

export const PAYMENT_START: PaymentState = { mode: 'efectivo', cash: '', split: {}, customerId: null };

/** What the counter needs of a customer; the session's customers carry these, with their debt. */
export interface PaymentCustomer {
  id: string;
  name: string;
  active: boolean;
  /** Credit limit in pesos; 0 means none. */
  limit: number;
  debt: number;
}

export interface PaymentFigures<C extends PaymentCustomer = PaymentCustomer> {
  total: number;
  split: boolean;
  /** Sum of the split amounts, to cents. */
  assigned: number;
  /** total − assigned, to cents: 0 when the split covers the total. */
  rest: number;
  cashDue: number;
  creditDue: number;
  received: number;
  enough: boolean;
  change: number;
  /** The chosen customer, when it is still one of the offered ones. */
  customer: C | null;
  overLimit: boolean;
  canCharge: boolean;
}

/** A typed split amount; below 0 counts as 0, since the sale drops such parts and the split must still add up. */
export function splitAmount(split: SplitAmounts, method: SplitMethod): number {
  return Math.max(0, typedNumber(split[method] ?? ''));
}

/** The customers that can be chosen for credit: the active ones. */
export function offeredCustomers<C extends PaymentCustomer>(customers: readonly C[]): C[] {
  return customers.filter((c) => c.active);
}

export function paymentFigures<C extends PaymentCustomer>(
  cart: Cart,
  state: PaymentState,
  customers: readonly C[],
): PaymentFigures<C> {
  const total = roundCents(cartTotal(cart)); // the total the sale stores
  const split = state.mode === 'mixto';
  let assigned = 0;
  if (split) for (const method of SPLIT_METHODS) assigned += splitAmount(state.split, method);
  assigned = roundCents(assigned);
  const rest = roundCents(total - assigned);

  const cashDue = split ? splitAmount(state.split, 'efectivo') : state.mode === 'efectivo' ? total : 0;
  const creditDue = split ? splitAmount(state.split, 'cuenta') : state.mode === 'cuenta' ? total : 0;

  // With no cash due the cash field is hidden: a stale text in it must not block the sale.
  const received = cashDue > 0 ? (state.cash.trim() === '' ? cashDue : typedNumber(state.cash)) : 0;
  const enough = received >= cashDue;
  const change = roundCents(received - cashDue);

  const customer =
    state.customerId === null ? null : (customers.find((c) => c.id === state.customerId && c.active) ?? null);
  const overLimit = customer !== null && customer.limit > 0 && roundCents(customer.debt + creditDue) > customer.limit;

  const canCharge =
    cart.length > 0 &&
    enough &&
    (!split || rest === 0) &&
    (creditDue === 0 || (customer !== null && !overLimit));

  return { total, split, assigned, rest, cashDue, creditDue, received, enough, change, customer, overLimit, canCharge };
}

export interface PaymentPart {
  method: SplitMethod;
  amount: number;
}

/** One part per split method with an amount, in split order; otherwise the whole total in the chosen mode. */
export function paymentParts(state: PaymentState, total: number): PaymentPart[] {
  if (state.mode !== 'mixto') return [{ method: state.mode, amount: total }];
  return SPLIT_METHODS.flatMap((method) => {
    const amount = splitAmount(state.split, method);
    return amount > 0 ? [{ method, amount }] : [];
  });
}

/** The payment argument of `checkout`. */
export interface ChargeRequest<C> {
  payments: PaymentPart[];
  received: number;
  customer: C | null;
}

/** What "Cobrar" passes to `checkout`, or null when the sale cannot be charged yet. */
export function chargeRequest<C extends PaymentCustomer>(
  figures: PaymentFigures<C>,
  state: PaymentState,
): ChargeRequest<C> | null {
  if (!figures.canCharge) return null;
  return { payments: paymentParts(state, figures.total), received: figures.received, customer: figures.customer };
}
