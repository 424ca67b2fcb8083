// massPrice: new costs and prices for many products at once.
import type { ActionEnv } from './env';
import { changes, stampOf } from './writes';

export interface PriceRow {
  id: string;
  cost: number;
  price: number;
  regularPrice?: number | null;
}

export function massPrice(env: ActionEnv, rows: readonly PriceRow[], label: string): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const w = changes(env);
    for (const row of rows) {
      // A product deleted meanwhile is skipped: its refused merge would refuse
      // the whole change.
      if (!env.copy.has(`products/${row.id}`)) continue;
      const fields: Record<string, unknown> = { cost: row.cost, price: row.price };
      if (row.regularPrice !== null && row.regularPrice !== undefined) fields.regularPrice = row.regularPrice;
      w.update(`products/${row.id}`, fields);
    }
    return w.log(stamp, 'precios_masivos', `${label} · ${rows.length} producto(s)`).commit();
  });
}
