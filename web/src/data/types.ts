// One operation, in the form it travels to and from the server.
import type { JsonValue } from './json';

export type OpKind = 'set' | 'update' | 'delete';

export interface Op {
  op: OpKind;
  path: string;
  /** Absent for a delete and whenever the data is null. */
  data?: JsonValue;
}
