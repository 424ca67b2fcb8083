// Recognising this device's own operation on the change stream by its content,
// for a PC that streams operations without their ids: the same op, path and
// data (same JSON value, "data" absent counting as null; a batch: the same
// members in the same order). A look-alike from another device can only take
// an operation off the device's view a moment before the stream brings it.
import { cutCollectionOf } from './cut';
import { jsonEqual } from './json';
import type { Message, Op } from './types';

export function sameOp(a: Message, b: Message): boolean {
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
