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
// absent counting as null; a batch: the same members in the same order) takes
// the match. A look-alike from another device
// can only make us skip a local application whose result the stream brings
// moments later anyway. A snapshot arriving while a write is in flight either
// holds it or precedes it, and then the new stream delivers it; either way the
// stream carries it, so those writes are not applied again either.
import { cutCollectionOf } from './cut';
import { jsonEqual } from './json';
import type { Message, Op } from './types';

export interface PendingWrite {
  readonly op: Message;
  delivered: boolean;
}

export class PendingWrites {
  private inFlight: PendingWrite[] = [];

  begin(op: Message): PendingWrite {
    const w: PendingWrite = { op, delivered: false };
    this.inFlight.push(w);
    return w;
  }

  /** The stream delivered `op`. */
  streamed(op: Message): void {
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

function sameOp(a: Message, b: Message): boolean {
  if (a.op === 'batch' || b.op === 'batch') {
    if (a.op !== 'batch' || b.op !== 'batch' || a.ops.length !== b.ops.length) return false;
    return a.ops.every((m, i) => sameMember(m, b.ops[i] as Op));
  }
  return sameMember(a, b);
}

// `a` was sent, `b` streamed. An update of a record that grows with time comes
// back as the whole resulting document (a set): the same write.
function sameMember(a: Op, b: Op): boolean {
  if (a.op === 'update' && b.op === 'set' && cutCollectionOf(a.path)) return a.path === b.path;
  return a.op === b.op && a.path === b.path && jsonEqual(a.data ?? null, b.data ?? null);
}
