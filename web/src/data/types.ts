// One operation, in the form it travels to and from the server.
import type { JsonValue } from './json';

/** "add": each field of data is an amount added to the stored number (thousandths, never below 0). */
export type OpKind = 'set' | 'update' | 'delete' | 'add';

export interface Op {
  op: OpKind;
  path: string;
  /** Absent for a delete and whenever the data is null. */
  data?: JsonValue;
  /**
   * From the stream only, for collections whose older records a device sums
   * without holding them (account moves): the document this change replaced.
   */
  was?: JsonValue;
}

/**
 * A condition inside a batch, not a write: the server refuses the whole batch
 * (code "failed_precondition") unless the stored document holds each of these
 * fields with that value (a missing field counts as null). Neither the journal
 * nor the change stream carries it.
 */
export interface Expect {
  op: 'expect';
  path: string;
  data: { [field: string]: JsonValue };
}

/** What one step of an action sends: its writes, and the conditions they rest on. */
export type Member = Op | Expect;

/** Several operations that land together or not at all: one number, one journal line, one stream message. */
export interface Batch {
  op: 'batch';
  ops: Op[];
}

/** A stream message: the operation and, when the device that sent it gave one, its id. */
export type StreamMessage = Message & { id?: string };

/** What one write sends and one stream message carries. */
export type Message = Op | Batch;
