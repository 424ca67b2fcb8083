// What is derived from the records: the movement list with one row per sold
// line, customers' debts and the people list. Pure functions over records; the
// session calls the last two only when one of their own sources changed, and
// the movement list is made only when a screen asks for it.
import { roundCents, toNumber } from '../records/num';
import type {
  AccountMove,
  Customer,
  CustomerRecord,
  Movement,
  MovementRow,
  Sale,
  SaleMovementRow,
  Staff,
  UserRecord,
  WithId,
} from '../records/types';

// A sale record never changes once read (a change makes a new record), so its rows are kept.
const rowsOfSale = new WeakMap<object, SaleMovementRow[]>();

/** One derived movement row per line of a sale. */
export function saleRows(sale: WithId<Sale>): SaleMovementRow[] {
  let rows = rowsOfSale.get(sale);
  if (!rows) {
    rows = sale.items.map((line, i) => ({
      id: `${sale.id}-${i}`,
      at: sale.at,
      type: 'venta' as const,
      productName: line.name,
      qty: line.qty,
      supplier: '',
      reason: sale.id,
      userName: sale.userName,
    }));
    rowsOfSale.set(sale, rows);
  }
  return rows;
}

/**
 * The stored movements and the rows of the sales, newest first by their `at`
 * texts. Both inputs come newest first (the windows are ordered that way), so
 * they are merged rather than sorted again.
 */
export function deriveMovements(stored: readonly WithId<Movement>[], sales: readonly WithId<Sale>[]): MovementRow[] {
  const a = sortedNewestFirst(stored);
  const b = sortedNewestFirst(sales);
  const out: MovementRow[] = [];
  let i = 0;
  let j = 0;
  while (i < a.length || j < b.length) {
    const m = a[i];
    const s = b[j];
    if (m && (!s || atOf(m) >= atOf(s))) {
      out.push(m);
      i++;
    } else if (s) {
      for (const row of saleRows(s)) out.push(row);
      j++;
    }
  }
  return out;
}

/** The parts of the application data that the movement list is made from. */
export interface MovementSources {
  storedMovements: readonly WithId<Movement>[];
  sales: readonly WithId<Sale>[];
}

// Only the movements tab reads the list, and a sale arrives far more often than
// the tab is drawn: the list is made when asked for and kept until either of its
// sources is a new array.
let lastList: { from: MovementSources; rows: MovementRow[] } | null = null;

/** The stored movements and one row per line of the sales that are not voided, newest first. */
export function movementsOf({ storedMovements, sales }: MovementSources): MovementRow[] {
  if (lastList?.from.storedMovements !== storedMovements || lastList.from.sales !== sales) {
    lastList = { from: { storedMovements, sales }, rows: deriveMovements(storedMovements, sales) };
  }
  return lastList.rows;
}

function atOf(r: { at?: unknown }): string {
  return typeof r.at === 'string' ? r.at : '';
}

function sortedNewestFirst<T extends { at?: unknown }>(list: readonly T[]): readonly T[] {
  for (let k = 1; k < list.length; k++) {
    if (atOf(list[k - 1] as T) < atOf(list[k] as T)) {
      return [...list].sort((x, y) => (atOf(x) < atOf(y) ? 1 : atOf(x) > atOf(y) ? -1 : 0));
    }
  }
  return list;
}

/** Each customer's debt: `venta` amounts minus `pago` amounts, in cents. */
export function debtsByCustomer(moves: readonly AccountMove[]): Map<string, number> {
  const sums = new Map<string, number>();
  for (const m of moves) {
    const sign = m.type === 'venta' ? 1 : m.type === 'pago' ? -1 : 0;
    if (sign === 0) continue;
    sums.set(m.customerId, (sums.get(m.customerId) ?? 0) + sign * toNumber(m.amount));
  }
  for (const [id, v] of sums) sums.set(id, roundCents(v));
  return sums;
}

const byName = new Intl.Collator('es', { sensitivity: 'base', numeric: true });

/**
 * Customers with `active`, `limit` and `debt`, sorted by name as people read
 * names. The debts come from the moves, or already summed by customer. With
 * `kept`, a customer whose record and debt are unchanged keeps the same object,
 * so the screens redraw only the customers that changed.
 */
export function deriveCustomers(
  customers: readonly WithId<Customer>[],
  moves: readonly AccountMove[] | ReadonlyMap<string, number>,
  kept?: WeakMap<object, CustomerRecord>,
): CustomerRecord[] {
  const debts = moves instanceof Map ? moves : debtsByCustomer(moves as readonly AccountMove[]);
  return customers
    .map((c) => {
      const debt = debts.get(c.id) ?? 0;
      const before = kept?.get(c);
      if (before && before.debt === debt) return before;
      const record: CustomerRecord = {
        ...c,
        name: typeof c.name === 'string' ? c.name : String(c.name ?? ''),
        active: c.active !== false,
        limit: toNumber(c.limit),
        debt,
      };
      kept?.set(c, record);
      return record;
    })
    .sort((x, y) => byName.compare(x.name, y.name));
}

/** The sum of the debts that are above 0. */
export function totalDebt(customers: readonly { debt: number }[]): number {
  return roundCents(customers.reduce((sum, c) => (c.debt > 0 ? sum + c.debt : sum), 0));
}

/** Every staff record, with the role the administrators' list gives it. */
export function deriveUsers(staff: readonly WithId<Staff>[], admins: readonly string[]): UserRecord[] {
  const set = new Set(admins);
  return staff.map((s) => ({ ...s, active: true as const, role: set.has(s.id) ? 'admin' : s.role }));
}
