// saveProduct: creates a product (with a movement for its initial stock) or
// merges an edit into an existing one.
import { prefixedId } from '../records/ids';
import { toNumber, toText } from '../records/num';
import type { ActionEnv } from './env';
import { logEntry, mergeDoc, newId, nowIso, setDoc, stampOf } from './writes';

export type ProductInput = Record<string, unknown> & { id?: string };

export function saveProduct(env: ActionEnv, record: ProductInput): void {
  const { id, ...fields } = record;
  const stamp = stampOf(env);
  const name = toText(fields.name);
  if (id) {
    env.enqueue(async () => {
      await mergeDoc(env, `products/${id}`, fields);
      await logEntry(env, stamp, 'producto_editado', name);
    });
    return;
  }
  const productId = prefixedId('p', () => env.random(), env.now().getTime());
  const stock = toNumber(fields.stock);
  env.enqueue(async () => {
    await setDoc(env, `products/${productId}`, fields);
    if (stock > 0) {
      await setDoc(env, `movements/${newId(env)}`, {
        at: nowIso(env),
        type: 'entrada',
        productId,
        productName: name,
        qty: stock,
        unitCost: toNumber(fields.cost),
        supplier: '',
        reason: 'Stock inicial',
        ...stamp,
      });
    }
    await logEntry(env, stamp, 'producto_creado', `${name} (stock inicial ${stock})`);
  });
}
