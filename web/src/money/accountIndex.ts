// Each customer's account moves, filed by customer as changes arrive: the
// moves panel reads one customer's moves without going through the history,
// and a new move sums again only its customer's debt, not every customer's.
// The device holds only the recent moves; what the older ones add up to comes
// as carried sums (data/cut.ts), which each debt starts from.
import { isJsonObject, type JsonValue } from '../data/json';
import type { CopyReader } from '../reports/figures/dayIndex';
import { roundCents, toNumber } from '../session/records/num';
import { withId } from '../session/records/normalize';
import type { AccountMove, WithId } from '../session/records/types';

const COLLECTION = 'accountMoves';

export class AccountIndex {
  private seen: number | undefined;
  private readonly byCustomer = new Map<string, Set<string>>();
  private readonly customerOf = new Map<string, string>();
  private readonly read = new WeakMap<object, WithId<AccountMove>>();
  private readonly debtOf = new Map<string, number>();
  private readonly stale = new Set<string>();
  private debtsView: ReadonlyMap<string, number> = new Map();
  private debtsDirty = true;
  private carriedSeen: ReadonlyMap<string, number> = NONE;

  constructor(
    private readonly copy: CopyReader,
    private readonly carried: () => ReadonlyMap<string, number> = () => NONE,
  ) {}

  /** The customer's newest moves (by `at`, newest first), at most `max`. */
  moves(customerId: string, max = 50): WithId<AccountMove>[] {
    this.catchUp();
    const out: WithId<AccountMove>[] = [];
    for (const path of this.byCustomer.get(customerId) ?? []) {
      const doc = this.copy.get(path);
      if (!isJsonObject(doc)) continue;
      let record = this.read.get(doc);
      if (!record) {
        record = withId<AccountMove>(path.slice(COLLECTION.length + 1), doc);
        this.read.set(doc, record);
      }
      out.push(record);
    }
    const at = (m: { at?: unknown }) => (typeof m.at === 'string' ? m.at : '');
    return out.sort((a, b) => (at(a) < at(b) ? 1 : at(a) > at(b) ? -1 : 0)).slice(0, max);
  }

  /** Whether the customer has any account move, held or older. */
  hasMoves(customerId: string): boolean {
    this.catchUp();
    return (this.byCustomer.get(customerId)?.size ?? 0) > 0 || this.carriedSeen.has(customerId);
  }

  /** Whether the customer has moves older than those the device holds. */
  hasOlderMoves(customerId: string): boolean {
    this.catchUp();
    return this.carriedSeen.has(customerId);
  }

  /**
   * Each customer's debt: `venta` amounts minus `pago` amounts, in cents, as
   * debtsByCustomer gives it for the whole list; the same map until a move changes.
   */
  debts(): ReadonlyMap<string, number> {
    this.catchUp();
    if (!this.debtsDirty) return this.debtsView;
    for (const customerId of this.stale) {
      const older = this.carriedSeen.get(customerId);
      let sum = older ?? 0;
      let counted = older !== undefined;
      for (const path of this.byCustomer.get(customerId) ?? []) {
        const doc = this.copy.get(path);
        const sign = signOf(doc);
        if (sign === 0) continue;
        sum += sign * toNumber((doc as { amount?: unknown }).amount);
        counted = true;
      }
      if (counted) this.debtOf.set(customerId, roundCents(sum));
      else this.debtOf.delete(customerId);
    }
    this.stale.clear();
    this.debtsView = new Map(this.debtOf);
    this.debtsDirty = false;
    return this.debtsView;
  }

  private catchUp(): void {
    const carried = this.carried();
    if (carried !== this.carriedSeen) {
      for (const id of this.carriedSeen.keys()) if (carried.get(id) !== this.carriedSeen.get(id)) this.changed(id);
      for (const id of carried.keys()) if (!this.carriedSeen.has(id)) this.changed(id);
      this.carriedSeen = carried;
    }
    const version = this.copy.versionOf(COLLECTION);
    if (version === this.seen) return;
    const paths = this.seen === undefined ? undefined : this.copy.changesSince(COLLECTION, this.seen);
    if (paths === undefined) {
      this.fileAll();
    } else {
      for (const path of new Set(paths)) this.file(path);
    }
    this.seen = version;
  }

  // Files the whole collection in one pass, summing every debt on the way (a device's start).
  private fileAll(): void {
    this.byCustomer.clear();
    this.customerOf.clear();
    this.debtOf.clear();
    this.stale.clear();
    this.debtsDirty = true;
    const sums = new Map<string, number>();
    for (const [path, doc] of this.copy.children(COLLECTION)) {
      if (!isJsonObject(doc)) continue;
      const customerId = typeof doc.customerId === 'string' ? doc.customerId : '';
      let set = this.byCustomer.get(customerId);
      if (!set) this.byCustomer.set(customerId, (set = new Set()));
      set.add(path);
      this.customerOf.set(path, customerId);
      const sign = signOf(doc);
      if (sign !== 0) sums.set(customerId, (sums.get(customerId) ?? 0) + sign * toNumber(doc.amount));
    }
    for (const [customerId, older] of this.carriedSeen) sums.set(customerId, (sums.get(customerId) ?? 0) + older);
    for (const [customerId, sum] of sums) this.debtOf.set(customerId, roundCents(sum));
  }

  private file(path: string): void {
    const before = this.customerOf.get(path);
    if (before !== undefined) {
      this.byCustomer.get(before)?.delete(path);
      this.customerOf.delete(path);
      this.changed(before);
    }
    const doc = this.copy.get(path);
    if (!isJsonObject(doc)) return;
    const customerId = typeof doc.customerId === 'string' ? doc.customerId : '';
    this.changed(customerId);
    let set = this.byCustomer.get(customerId);
    if (!set) this.byCustomer.set(customerId, (set = new Set()));
    set.add(path);
    this.customerOf.set(path, customerId);
  }

  private changed(customerId: string): void {
    this.stale.add(customerId);
    this.debtsDirty = true;
  }
}

const NONE: ReadonlyMap<string, number> = new Map();

function signOf(doc: JsonValue | undefined): number {
  const type = isJsonObject(doc) ? doc.type : undefined;
  return type === 'venta' ? 1 : type === 'pago' ? -1 : 0;
}
