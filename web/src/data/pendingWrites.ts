// This tab's writes between sending and the server's reply, to decide whether
// the reply still has to be applied to the copy.
//
// Why: the change stream delivers every accepted operation, this tab's own
// included, in the server's order. Applying our own operation again when the
// reply comes is harmless while the stream has not delivered it yet (the
// stream's copy lands later, in its right place). But when the stream got
// there first, other devices' operations on the same document may have come
// in after it; applying ours on top would put the copy out of the server's
// order until the next snapshot, which may be hours away, and the next stock
// change written from that copy would carry the wrong value to the server. So
// a write that the stream has already delivered is not applied again.
//
// Operations carry no number, so "delivered" is recognised by content: the
// first write in flight with the same op, path and data (same JSON value, "data"
// absent counting as null) takes the match. A look-alike from another device
// can only make us skip a local application whose result the stream brings
// moments later anyway. A snapshot arriving while a write is in flight either
// holds it or precedes it, and then the new stream delivers it; either way the
// stream carries it, so those writes are not applied again either.
import { jsonEqual } from './json';
import type { Op } from './types';

export interface PendingWrite {
  readonly op: Op;
  delivered: boolean;
}

export class PendingWrites {
  private inFlight: PendingWrite[] = [];

  begin(op: Op): PendingWrite {
    const w: PendingWrite = { op, delivered: false };
    this.inFlight.push(w);
    return w;
  }

  /** The stream delivered `op`. */
  streamed(op: Op): void {
    for (const w of this.inFlight) {
      if (!w.delivered && sameOp(w.op, op)) {
        w.delivered = true;
        return;
      }
    }
  }

  /** A snapshot replaced the copy. */
  snapshot(): void {
    for (const w of this.inFlight) w.delivered = true;
  }

  /** The write is over; true when the stream already brought it. */
  end(w: PendingWrite): boolean {
    this.inFlight = this.inFlight.filter((x) => x !== w);
    return w.delivered;
  }
}

function sameOp(a: Op, b: Op): boolean {
  return a.op === b.op && a.path === b.path && jsonEqual(a.data ?? null, b.data ?? null);
}
