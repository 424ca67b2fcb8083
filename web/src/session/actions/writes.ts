// Small helpers the actions share: the user stamp, the change-log writer, the
// three writes and reading a product from the live copy.
import { normProduct } from '../records/normalize';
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

export function setDoc(env: ActionEnv, path: string, data: unknown): Promise<void> {
  return env.write('set', path, data);
}

export function mergeDoc(env: ActionEnv, path: string, data: unknown): Promise<void> {
  return env.write('update', path, data);
}

export function deleteDoc(env: ActionEnv, path: string): Promise<void> {
  return env.write('delete', path);
}

/** Writes one change-log entry. */
export function logEntry(env: ActionEnv, stamp: Stamp, action: AuditCode, detail = ''): Promise<void> {
  return setDoc(env, `audit/${newId(env)}`, { at: nowIso(env), ...stamp, action, detail });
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
