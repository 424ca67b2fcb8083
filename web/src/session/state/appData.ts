// The application data that screens read, rebuilt from the live sources. Only
// what depends on a source that changed is computed again: a sale does not
// recompute customer debts. The movement list with the sold lines is not built
// here at all: see movementsOf in derive.ts.
import { normAdmins, normProduct, normSale, normSettings, SETTINGS_DEFAULTS, withId } from '../records/normalize';
import type {
  AccountMove,
  AuditEntry,
  CashClosing,
  Closing,
  Customer,
  CustomerRecord,
  Expense,
  Movement,
  Order,
  Product,
  Promo,
  Purchase,
  Sale,
  Settings,
  Shift,
  Staff,
  UserRecord,
  WithId,
  Withdrawal,
} from '../records/types';
import { storedData, type DocumentSnapshot } from '../../data/snapshots';
import { deriveCustomers, deriveUsers, totalDebt } from './derive';
import { filterAlong, mapAlong } from './along';
import type { SourceName, SourceValue } from './sources';

export interface AppData {
  products: WithId<Product>[];
  promos: WithId<Promo>[];
  expenses: WithId<Expense>[];
  withdrawals: WithId<Withdrawal>[];
  purchases: WithId<Purchase>[];
  orders: WithId<Order>[];
  accountMoves: WithId<AccountMove>[];
  closings: WithId<Closing>[];
  cashClosings: WithId<CashClosing>[];
  staff: WithId<Staff>[];
  /** The sales of the window that are not voided, newest first. */
  sales: WithId<Sale>[];
  /** Every sale of the window, voided ones included, newest first. */
  allSales: WithId<Sale>[];
  /** The stored movements of the window, newest first; movementsOf adds the sold lines. */
  storedMovements: WithId<Movement>[];
  shifts: WithId<Shift>[];
  audit: WithId<AuditEntry>[];
  customers: CustomerRecord[];
  totalDebt: number;
  users: UserRecord[];
  settings: Settings;
  admins: string[];
}

export const EMPTY_DATA: AppData = Object.freeze({
  products: [],
  promos: [],
  expenses: [],
  withdrawals: [],
  purchases: [],
  orders: [],
  accountMoves: [],
  closings: [],
  cashClosings: [],
  staff: [],
  sales: [],
  allSales: [],
  storedMovements: [],
  shifts: [],
  audit: [],
  customers: [],
  totalDebt: 0,
  users: [],
  settings: { ...SETTINGS_DEFAULTS },
  admins: [],
});

type Reader = (id: string, doc: unknown) => unknown;

const readers: Partial<Record<SourceName, Reader>> = {
  products: normProduct,
  sales: normSale,
};

// Collections handed to screens as stored, each record with its id.
const AS_STORED = [
  'promos',
  'expenses',
  'withdrawals',
  'purchases',
  'orders',
  'accountMoves',
  'closings',
  'cashClosings',
  'staff',
  'shifts',
  'audit',
] as const;

export class AppDataBuilder {
  private readonly values = new Map<SourceName, SourceValue>();
  private readonly records = new Map<SourceName, unknown>();
  // A stored document is one object for as long as it is unchanged, and so is
  // its snapshot: its record is read once, not on every change of the collection.
  private readonly cache = new WeakMap<DocumentSnapshot<unknown>, unknown>();
  // The last documents read of each collection and their records, in order:
  // a window that changed by a sale is read along the one before (along.ts).
  private readonly lastRead = new Map<SourceName, { docs: readonly DocumentSnapshot<unknown>[]; records: unknown[] }>();
  private readonly customersKept = new WeakMap<object, CustomerRecord>();
  private current: AppData = EMPTY_DATA;

  /**
   * `debts` gives each customer's debt kept up to date as moves change (the
   * session's AccountIndex); without it the debts are summed from the moves.
   */
  constructor(private readonly debts?: () => ReadonlyMap<string, number>) {}

  get data(): AppData {
    return this.current;
  }

  /** Sources that delivered at least once. */
  get delivered(): number {
    return this.values.size;
  }

  /** Takes a delivery; false when it holds nothing new for this source. */
  receive(name: SourceName, value: SourceValue): boolean {
    const before = this.values.get(name);
    if (before && before.snap === value.snap) return false;
    this.values.set(name, value);
    this.records.set(name, this.read(name, value));
    return true;
  }

  /** Builds the data again for the sources that changed; the rest is kept as it was. */
  rebuild(changed: ReadonlySet<SourceName>): AppData {
    if (changed.size === 0) return this.current;
    const next: AppData = { ...this.current };
    const rec = <T>(name: SourceName, empty: T): T => (this.records.get(name) as T | undefined) ?? empty;
    const has = (...names: SourceName[]) => names.some((n) => changed.has(n));

    if (has('products')) next.products = rec('products', []);
    for (const name of AS_STORED) {
      if (changed.has(name)) (next as unknown as Record<string, unknown>)[name] = rec(name, []);
    }
    if (has('sales')) {
      const before = this.current;
      next.allSales = rec<WithId<Sale>[]>('sales', []);
      next.sales = filterAlong(before.allSales, before.sales, next.allSales, (s) => !s.voided);
    }
    if (has('movements')) next.storedMovements = rec('movements', []);
    if (has('customers', 'accountMoves')) {
      const debts = this.debts?.() ?? next.accountMoves;
      next.customers = deriveCustomers(rec<WithId<Customer>[]>('customers', []), debts, this.customersKept);
      next.totalDebt = totalDebt(next.customers);
    }
    if (has('settings')) next.settings = rec('settings', EMPTY_DATA.settings);
    if (has('admins')) next.admins = rec<string[]>('admins', []);
    if (has('staff', 'admins')) next.users = deriveUsers(next.staff, next.admins);
    this.current = next;
    return next;
  }

  private read(name: SourceName, value: SourceValue): unknown {
    if (value.kind === 'doc') {
      const doc = value.snap.data();
      return name === 'settings' ? normSettings(doc) : normAdmins(doc);
    }
    const reader = readers[name] ?? withId;
    // Records are new objects over the stored documents, which never change in place.
    const recordOf = (d: DocumentSnapshot<unknown>) => {
      let record = this.cache.get(d);
      if (record === undefined) {
        record = reader(d.id, storedData(d));
        this.cache.set(d, record);
      }
      return record;
    };
    const docs = value.snap.docs;
    const last = this.lastRead.get(name);
    const records = last ? mapAlong(last.docs, last.records, docs, recordOf) : docs.map(recordOf);
    this.lastRead.set(name, { docs, records });
    return records;
  }
}
