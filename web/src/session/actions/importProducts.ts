// importProducts: products loaded from a spreadsheet, created and (when the
// person chose so) updated, as one change with one change-log entry, so a
// closed page never leaves half a list loaded. Stock a row changes is recorded
// as a movement, as every stock change is.
import type { Product } from '../records/types';
import { prefixedId } from '../records/ids';
import { roundQty, toNumber } from '../records/num';
import type { ActionEnv } from './env';
import { changes, newId, nowIso, plain, readProduct, stampOf } from './writes';

export interface ImportedProduct {
  /** The product the row updates, or null for a new one. */
  existingId: string | null;
  fields: Partial<Product>;
}

const REASON = 'Importación de planilla';

export function importProducts(env: ActionEnv, rows: readonly ImportedProduct[], label: string, updateExisting: boolean): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const w = changes(env);
    const at = nowIso(env);
    let created = 0;
    let updated = 0;
    const movement = (productId: string, productName: string, type: 'entrada' | 'baja', qty: number, unitCost: number, reason: string) =>
      w.set(`movements/${newId(env)}`, { at, type, productId, productName, qty, unitCost, supplier: '', reason, ...stamp });

    for (const row of rows) {
      if (row.existingId === null) {
        const id = prefixedId('p', () => env.random(), env.now().getTime());
        const record = {
          name: '',
          barcode: '',
          internalCode: '',
          category: '',
          brand: '',
          stock: 0,
          minStock: 0,
          cost: 0,
          price: 0,
          expiry: '',
          ...row.fields,
        };
        w.set(`products/${id}`, record);
        if (record.stock > 0) movement(id, record.name, 'entrada', record.stock, toNumber(record.cost), 'Stock inicial');
        created++;
        continue;
      }
      if (!updateExisting) continue;
      // Compared with the product as it is now: a sale meanwhile is not undone.
      const current = readProduct(env, row.existingId);
      if (!current) continue;
      const diff: Record<string, unknown> = {};
      for (const [key, value] of Object.entries(row.fields)) {
        if (current[key as keyof Product] !== value) diff[key] = value;
      }
      if (Object.keys(diff).length === 0) continue;
      w.update(`products/${current.id}`, diff);
      if (typeof diff.stock === 'number') {
        const delta = roundQty(diff.stock - current.stock);
        const cost = typeof diff.cost === 'number' ? diff.cost : current.cost;
        movement(current.id, String(diff.name ?? current.name), delta > 0 ? 'entrada' : 'baja', Math.abs(delta), cost, REASON);
      }
      updated++;
    }
    if (created === 0 && updated === 0) return undefined;
    return w.log(stamp, 'productos_importados', `${label}: ${plain(created)} nuevo(s), ${plain(updated)} actualizado(s)`).commit();
  });
}
