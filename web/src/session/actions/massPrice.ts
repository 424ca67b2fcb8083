// massPrice: new costs and prices for many products at once.
import type { ActionEnv } from './env';
import { logEntry, mergeDoc, stampOf } from './writes';

export interface PriceRow {
  id: string;
  cost: number;
  price: number;
  regularPrice?: number | null;
}

export function massPrice(env: ActionEnv, rows: readonly PriceRow[], label: string): void {
  const stamp = stampOf(env);
  env.enqueue(async () => {
    for (const row of rows) {
      // A product deleted meanwhile is skipped: a refused merge would end the
      // step halfway, with half the prices changed and nothing in the log.
      if (!env.copy.has(`products/${row.id}`)) continue;
      const changes: Record<string, unknown> = { cost: row.cost, price: row.price };
      if (row.regularPrice !== null && row.regularPrice !== undefined) changes.regularPrice = row.regularPrice;
      await mergeDoc(env, `products/${row.id}`, changes);
    }
    await logEntry(env, stamp, 'precios_masivos', `${label} · ${rows.length} producto(s)`);
  });
}
