// Older records on demand: the documents of a cut collection for a range of
// the shop's days, fetched from the server once and then kept live from the
// change stream, which sends every change to such a document whole (a "set"
// with the resulting document, or a "delete").
//
// A change that arrives while the range is being fetched may or may not be in
// the server's answer. Those changes are kept and applied again on top of the
// answer, in order: each carries the whole document (or its removal), so the
// last one for a path is its state, whichever side of the read it fell on.
import { deepCopy, isJsonObject, type JsonValue } from './json';
import { addAmounts, mergeDoc } from './merge';
import { inKeyRange } from './cut';
import type { OpError } from './opError';
import type { Op } from './types';

/** The server's answer: the documents, and the keys [from, to) it covered. */
export interface RangeReply {
  from: string;
  to: string;
  docs: Record<string, JsonValue>;
}
export type RangeFetch = (collection: string, from: string, to: string) => Promise<RangeReply>;

export interface RangeState {
  /** Path → document; null until the first answer. */
  docs: ReadonlyMap<string, JsonValue> | null;
  error: OpError | null;
}
export type RangeListener = (state: RangeState) => void;

interface Range {
  collection: string;
  from: string; // days, inclusive
  to: string;
  keyFrom: string;
  keyTo: string;
  docs: Map<string, JsonValue> | null;
  error: OpError | null;
  // Changes seen while a read is under way; null when none is.
  meanwhile: Op[] | null;
  listener: RangeListener;
  live: boolean;
}

export class LiveRanges {
  private readonly ranges = new Set<Range>();

  constructor(private readonly fetchRange: RangeFetch) {}

  /** Follows the documents of `collection` from day `from` to day `to`; returns the way to stop. */
  watch(collection: string, from: string, to: string, listener: RangeListener): () => void {
    const r: Range = { collection, from, to, keyFrom: '', keyTo: '', docs: null, error: null, meanwhile: null, listener, live: true };
    this.ranges.add(r);
    this.load(r);
    return () => {
      r.live = false;
      this.ranges.delete(r);
    };
  }

  /** A change of the copy (from the stream or this tab's own write). */
  applied(op: Op): void {
    const collection = op.path.slice(0, op.path.indexOf('/'));
    for (const r of this.ranges) {
      if (r.collection !== collection) continue;
      if (r.meanwhile) r.meanwhile.push(op);
      if (r.docs && applyTo(r, op)) this.tell(r);
    }
  }

  /** The copy was replaced: changes may have been missed, so every range is read again. */
  resync(): void {
    for (const r of this.ranges) this.load(r);
  }

  private load(r: Range): void {
    const meanwhile: Op[] = [];
    r.meanwhile = meanwhile;
    this.fetchRange(r.collection, r.from, r.to).then(
      (reply) => {
        if (!r.live || r.meanwhile !== meanwhile) return;
        r.meanwhile = null;
        r.keyFrom = reply.from;
        r.keyTo = reply.to;
        r.docs = new Map(Object.entries(reply.docs));
        for (const op of meanwhile) applyTo(r, op);
        r.error = null;
        this.tell(r);
      },
      (err: OpError) => {
        if (!r.live || r.meanwhile !== meanwhile) return;
        r.meanwhile = null;
        r.error = err;
        this.tell(r);
      },
    );
  }

  private tell(r: Range): void {
    r.listener({ docs: r.docs, error: r.error });
  }
}

/** Applies one change to a loaded range; true when the range changed. */
function applyTo(r: Range, op: Op): boolean {
  const docs = r.docs!;
  if (op.op === 'delete') return docs.delete(op.path);
  if (op.op === 'update') {
    // Only this tab's own writes come as updates here; a document the range
    // does not hold is left alone (never made from an update's fields).
    const present = docs.get(op.path);
    if (present === undefined) return false;
    docs.set(op.path, mergeDoc(present, op.data));
    return true;
  }
  if (op.op === 'add') {
    const present = docs.get(op.path);
    if (present === undefined) return false;
    docs.set(op.path, addAmounts(present, op.data));
    return true;
  }
  const doc = op.data ?? null;
  if (isJsonObject(doc) && inKeyRange(r.collection, doc, r.keyFrom, r.keyTo)) {
    docs.set(op.path, deepCopy(doc));
    return true;
  }
  return docs.delete(op.path);
}
