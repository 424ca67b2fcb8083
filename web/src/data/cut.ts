// What a device holds of the collections that grow with time, and how a
// document of one of them is placed in time. The server decides the first
// copy (httpserver/first_copy.cpp, where the cut is written down) and sends,
// before each snapshot, the point from which the device holds every document
// of each such collection. The fields below mirror that table.
import { isJsonObject, type JsonValue } from './json';
import { toNumber } from '../session/records/num';

/** The fields that place a document of each cut collection in time. */
export const TIME_FIELDS: Readonly<Record<string, readonly string[]>> = {
  sales: ['at'],
  movements: ['at'],
  audit: ['at'],
  shifts: ['start'],
  expenses: ['date'],
  withdrawals: ['date'],
  purchases: ['date', 'paidDate'],
  orders: ['date'],
  // A customer's debt sums every move; the older ones come as carried sums (see Held).
  accountMoves: ['date'],
};

/** Sorts after every date and instant: records that stay open are always held. */
const OPEN = '~';

/** The device holds every document of the collection whose key is at least `since`. */
export interface HeldPart {
  since: string;
  /** The first day the device holds whole (empty: every day). */
  day: string;
  /**
   * Account moves only: what the moves older than `since` add up to, by
   * customer id (`venta` amounts minus `pago` amounts), for every customer
   * with such a move. Kept exact by the "was" of the stream's changes.
   */
  carried?: Record<string, number>;
}
export type Held = Record<string, HeldPart>;

function text(v: JsonValue | undefined): string {
  return typeof v === 'string' ? v : '';
}

/** The key the server files a document under (see first_copy.cpp). */
export function timeKey(collection: string, doc: JsonValue): string {
  const fields = TIME_FIELDS[collection];
  if (!fields || !isJsonObject(doc)) return OPEN;
  if (collection === 'purchases' && doc.paid !== true) return OPEN;
  if (collection === 'orders' && doc.status === 'pendiente') return OPEN;
  let key = '';
  for (const f of fields) if (text(doc[f]) > key) key = text(doc[f]);
  return key === '' ? OPEN : key;
}

/** Some time field of the document falls in [from, to). */
export function inKeyRange(collection: string, doc: JsonValue, from: string, to: string): boolean {
  const fields = TIME_FIELDS[collection];
  if (!fields || !isJsonObject(doc)) return false;
  return fields.some((f) => {
    const v = text(doc[f]);
    return v !== '' && v >= from && v < to;
  });
}

/** The collection of a path, when it is one of the cut ones. */
export function cutCollectionOf(path: string): string | undefined {
  const slash = path.indexOf('/');
  if (slash < 0 || path.indexOf('/', slash + 1) >= 0) return undefined;
  const c = path.slice(0, slash);
  return TIME_FIELDS[c] ? c : undefined;
}

/** Reads the server's description of what the first copy holds. */
export function readHeld(v: JsonValue | undefined): Held {
  const out: Held = {};
  if (!isJsonObject(v)) return out;
  for (const [c, part] of Object.entries(v)) {
    if (isJsonObject(part) && typeof part.since === 'string') {
      out[c] = { since: part.since, day: typeof part.day === 'string' ? part.day : part.since };
      if (isJsonObject(part.carried)) {
        const carried: Record<string, number> = {};
        for (const [id, sum] of Object.entries(part.carried)) carried[id] = typeof sum === 'number' ? sum : 0;
        (out[c] as HeldPart).carried = carried;
      }
    }
  }
  return out;
}

/** An account move's worth to the debt: `venta` counts up, `pago` down, anything else not at all. */
export function signedAmount(doc: JsonValue | undefined): number {
  if (!isJsonObject(doc)) return 0;
  const sign = doc.type === 'venta' ? 1 : doc.type === 'pago' ? -1 : 0;
  return sign === 0 ? 0 : sign * toNumber(doc.amount);
}
