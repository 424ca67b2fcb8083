// What every action works with: the session's records (for values looked up
// at call), the device's live copy (for reads inside a queued step), the
// writes, the tab's write queue, the person and the clock.
import type { JsonValue } from '../../data/json';
import type { CommitOptions } from '../../data/dataLayer';
import type { Member } from '../../data/types';
import type { AppData } from '../state/appData';
import type { Me } from '../state/person';
import type { Step } from '../state/writeQueue';

export interface LiveCopy {
  has(path: string): boolean;
  get(path: string): JsonValue | undefined;
  children(collection: string): ReadonlyMap<string, JsonValue>;
}

export interface ActionEnv {
  /** The user id of this browser. */
  uid(): string;
  /** The session's records as they are now. */
  data(): AppData;
  me(): Me | null;
  isAdmin(): boolean;
  /** The shift open in this tab, or null. */
  shiftId(): string | null;
  /** Opens (an id) or closes (null) the tab's shift at once. */
  setShiftId(id: string | null): void;
  readonly copy: LiveCopy;
  /**
   * The writes of one step as one operation (a batch when there are several,
   * with the conditions they rest on): resolves when the server accepted them
   * all, throws its error otherwise.
   */
  commit(ops: readonly Member[], options?: CommitOptions): Promise<void>;
  /** A JSON request to one of the server's routes (the removal of a period): its reply, or an OpError. */
  request(route: string, body: unknown): Promise<unknown>;
  /**
   * Whether a customer has any account move, the older ones the copy does
   * not hold included (without it, only the copy is looked at).
   */
  hasMoves?(customerId: string): boolean;
  /** This device's sales of a day (2025-03-14) or month (2025-03) not yet on the PC. */
  unsentSales?(period: string): number;
  /** Adds one step to the tab's write queue. */
  enqueue(step: Step): void;
  /** Clears the save status error. */
  dismissError(): void;
  /** A device asks the owner's approval under the person's name (no write). */
  requestAccess(name: string): void;
  now(): Date;
  random(): number;
  /** Ticket and order numbers this tab handed out, written or not yet. */
  readonly issued: Set<string>;
}
