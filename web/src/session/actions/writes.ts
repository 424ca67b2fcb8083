// Small helpers the actions share: the user stamp, a step's writes (sent as
// one batch) with the change-log entry, and reading a product from the live copy.
import { isJsonObject, type JsonValue } from '../../data/json';
import type { CommitOptions } from '../../data/dataLayer';
import type { Member } from '../../data/types';
import { localDay, localTime } from '../records/clock';
import { normProduct, withId } from '../records/normalize';
import { randomId } from '../records/ids';
import type { Product, Stamp, WithId } from '../records/types';
import type { AuditCode } from '../records/auditCodes';
import type { ActionEnv } from './env';

/**
 * Who writes: this browser's user id, the name of the person's staff record
 * ("—" without one) and the given shift, else the tab's open shift, else null.
 */
export function stampOf(env: ActionEnv, shiftId?: string | null): Stamp {
  const name = env.me()?.name;
  return {
    userId: env.uid(),
    userName: name ? name : '—',
    shiftId: shiftId !== undefined ? shiftId : env.shiftId(),
  };
}

export function nowIso(env: ActionEnv): string {
  return env.now().toISOString();
}

export function newId(env: ActionEnv): string {
  return randomId(() => env.random(), env.now().getTime());
}

/**
 * The writes of one action step, collected and then sent together: one batch
 * that the server accepts or refuses whole, so a crash or a refusal never
 * leaves half an action (a sale without its stock change, stock lowered with
 * no record), and other devices see the action as one change.
 */
export class Changes {
  readonly ops: Member[] = [];

  constructor(private readonly env: ActionEnv) {}

  set(path: string, data: unknown): this {
    this.ops.push({ op: 'set', path, data: data as JsonValue });
    return this;
  }

  /** Merges `data` into the stored document (which must exist). */
  update(path: string, data: unknown): this {
    this.ops.push({ op: 'update', path, data: data as JsonValue });
    return this;
  }

  /**
   * Changes counts by amounts on the server (stock −2, promotion units −2),
   * under its lock, so what another device changed meanwhile is kept; the
   * result is never below 0. Zero amounts are left out, and nothing is sent
   * when none is left. The document must exist.
   */
  add(path: string, amounts: { [field: string]: number }): this {
    const data: { [field: string]: number } = {};
    for (const [field, amount] of Object.entries(amounts)) if (amount !== 0 && Number.isFinite(amount)) data[field] = amount;
    if (Object.keys(data).length > 0) this.ops.push({ op: 'add', path, data });
    return this;
  }

  delete(path: string): this {
    this.ops.push({ op: 'delete', path });
    return this;
  }

  /**
   * A condition the server checks when the writes arrive, against what other
   * devices wrote meanwhile: unless the stored document still holds these
   * field values, nothing of the step is written (code "failed_precondition").
   */
  expect(path: string, fields: { [field: string]: JsonValue }): this {
    this.ops.push({ op: 'expect', path, data: fields });
    return this;
  }

  /**
   * A condition that the document still holds these fields as this device's
   * copy holds them now (a missing one as null), and still exists: a step
   * that rests on what it saw (a sale not voided yet, a movement's quantity)
   * is refused when another device changed it meanwhile or it was done already.
   */
  expectAsSeen(path: string, fields: readonly string[]): this {
    const doc = this.env.copy.get(path);
    const seen: { [field: string]: JsonValue } = {};
    for (const field of fields) seen[field] = isJsonObject(doc) && Object.hasOwn(doc, field) ? (doc[field] as JsonValue) : null;
    return this.expect(path, seen);
  }

  /** A change-log entry. */
  log(stamp: Stamp, action: AuditCode, detail = ''): this {
    return this.set(`audit/${newId(this.env)}`, { at: nowIso(this.env), ...stamp, action, detail });
  }

  /** Sends everything collected as one write; resolves once the device keeps it for sending. */
  commit(options?: CommitOptions): Promise<void> {
    return this.env.commit(this.ops, options);
  }
}

/** A step's writes, to collect and commit once. */
export function changes(env: ActionEnv): Changes {
  return new Changes(env);
}

/** The product as the live copy holds it now, normalised; undefined when it is gone. */
export function readProduct(env: ActionEnv, id: string): WithId<Product> | undefined {
  const path = `products/${id}`;
  return env.copy.has(path) ? normProduct(id, env.copy.get(path)) : undefined;
}

/** A number in a change-log detail: bare digits, no grouping, no currency format. */
export function plain(n: number): string {
  return Object.is(n, -0) ? '0' : String(n);
}

/** The minus sign of detail texts (U+2212). */
export const MINUS = '\u2212';

/** Today on the shop's clock (2025-03-14). */
export function today(env: ActionEnv): string {
  return localDay(env.now());
}

/** Now on the shop's clock, hours and minutes (09:05). */
export function timeNow(env: ActionEnv): string {
  return localTime(env.now());
}

/** A record of a collection as the live copy holds it now, with its id; undefined when it is gone. */
export function readRecord<T>(env: ActionEnv, collection: string, id: string): WithId<T> | undefined {
  const doc = env.copy.get(`${collection}/${id}`);
  return isJsonObject(doc) ? withId<T>(id, doc) : undefined;
}

/** Whether a write was refused because a condition of its batch no longer held (Changes.expect). */
export function conditionFailed(failure: unknown): boolean {
  return (failure as { code?: unknown } | null)?.code === 'failed_precondition';
}

/** Ends a step with a message for the save status; nothing of the step is written. */
export function refuse(message: string): never {
  throw { code: 'invalid_argument', message };
}
