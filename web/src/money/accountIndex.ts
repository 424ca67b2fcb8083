// Each customer's account moves, filed by customer as changes arrive: the
// moves panel reads one customer's moves without going through the history.
import { isJsonObject } from '../data/json';
import type { CopyReader } from '../reports/figures/dayIndex';
import { withId } from '../session/records/normalize';
import type { AccountMove, WithId } from '../session/records/types';

const COLLECTION = 'accountMoves';

export class AccountIndex {
  private seen: number | undefined;
  private readonly byCustomer = new Map<string, Set<string>>();
  private readonly customerOf = new Map<string, string>();
  private readonly read = new WeakMap<object, WithId<AccountMove>>();

  constructor(private readonly copy: CopyReader) {}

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

  /** Whether the customer has any account move. */
  hasMoves(customerId: string): boolean {
    this.catchUp();
    return (this.byCustomer.get(customerId)?.size ?? 0) > 0;
  }

  private catchUp(): void {
    const version = this.copy.versionOf(COLLECTION);
    if (version === this.seen) return;
    const paths = this.seen === undefined ? undefined : this.copy.changesSince(COLLECTION, this.seen);
    if (paths === undefined) {
      this.byCustomer.clear();
      this.customerOf.clear();
      for (const path of this.copy.children(COLLECTION).keys()) this.file(path);
    } else {
      for (const path of new Set(paths)) this.file(path);
    }
    this.seen = version;
  }

  private file(path: string): void {
    const before = this.customerOf.get(path);
    if (before !== undefined) {
      this.byCustomer.get(before)?.delete(path);
      this.customerOf.delete(path);
    }
    const doc = this.copy.get(path);
    if (!isJsonObject(doc)) return;
    const customerId = typeof doc.customerId === 'string' ? doc.customerId : '';
    let set = this.byCustomer.get(customerId);
    if (!set) this.byCustomer.set(customerId, (set = new Set()));
    set.add(path);
    this.customerOf.set(path, customerId);
  }
}
