// The removal of a period ("Borrar datos de prueba"), done by the shop's PC in
// one step: a backup first (nothing is removed without it), every record of
// the period by the PC's day across the whole history, the stock put back,
// all in one write that lands whole or not at all.
import { toNumber } from '../records/num';
import type { ActionEnv } from './env';
import { stampOf } from './writes';

export interface PurgeArgs {
  /** First day (2025-03-01); empty or absent: from the beginning. */
  from?: string;
  /** Last day; "31" covers any month (days compare as texts). Empty or absent: to the end. */
  to?: string;
  /** Sold units come back to stock and received ones go out again. Default true. */
  restoreStock?: boolean;
  /** Every product and combo goes too. Default false. */
  alsoProducts?: boolean;
  /** The period as the change log names it ("marzo 2025"). */
  label?: string;
}

/** What a removal took (or, previewed, would take) away. */
export interface PurgeCounts {
  sales: number;
  moves: number;
  expenses: number;
  withdrawals: number;
  purchases: number;
  orders: number;
  accountMoves: number;
  cashClosings: number;
  closings: number;
  shifts: number;
  audit: number;
  products: number;
  promos: number;
}

export interface PurgeResult {
  counts: PurgeCounts;
  /** The backup's file name in the "backups" folder. */
  backup: string;
}

const COUNT_KEYS: readonly (keyof PurgeCounts)[] = [
  'sales',
  'moves',
  'expenses',
  'withdrawals',
  'purchases',
  'orders',
  'accountMoves',
  'cashClosings',
  'closings',
  'shifts',
  'audit',
  'products',
  'promos',
];

export const PURGE_ROUTE = '/api/purge';

function bodyOf(args: PurgeArgs) {
  return {
    from: args.from ?? '',
    to: args.to ?? '',
    restoreStock: args.restoreStock !== false,
    alsoProducts: args.alsoProducts === true,
    label: args.label ?? '',
  };
}

function countsOf(reply: unknown): PurgeCounts {
  const raw = (reply as { counts?: Record<string, unknown> } | null)?.counts ?? {};
  const counts = {} as PurgeCounts;
  for (const key of COUNT_KEYS) counts[key] = toNumber(raw[key]);
  return counts;
}

/**
 * Removes the period on the PC, queued after this tab's earlier writes.
 * Resolves with what was removed, or null when it failed (the save status
 * then shows why; nothing was removed).
 */
export function purgeRange(env: ActionEnv, args: PurgeArgs): Promise<PurgeResult | null> {
  const stamp = stampOf(env);
  return new Promise((resolve) => {
    env.enqueue(async () => {
      try {
        const reply = await env.request(PURGE_ROUTE, { ...bodyOf(args), stamp });
        const backup = (reply as { backup?: unknown } | null)?.backup;
        resolve({ counts: countsOf(reply), backup: typeof backup === 'string' ? backup : '' });
      } catch (failure) {
        resolve(null);
        throw failure;
      }
    });
  });
}

/** What removing the period would take away, counted by the PC over the whole history. */
export async function purgePreview(request: ActionEnv['request'], args: PurgeArgs): Promise<PurgeCounts> {
  return countsOf(await request(PURGE_ROUTE, { ...bodyOf(args), preview: true }));
}
