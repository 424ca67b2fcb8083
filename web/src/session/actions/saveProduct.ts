// saveProduct: creates a product (with a movement for its initial stock) or
// merges an edit into an existing one.
import { prefixedId } from '../records/ids';
import { toNumber, toText } from '../records/num';
import type { ActionEnv } from './env';
import { changes, newId, nowIso, stampOf } from './writes';

export type ProductInput = Record<string, unknown> & { id?: string };

export function saveProduct(env: ActionEnv, record: ProductInput): void {
  const { id, ...fields } = record;
  const stamp = stampOf(env);
  const name = toText(fields.name);
  if (id) {
    env.enqueue(() => changes(env).update(`products/${id}`, fields).log(stamp, 'producto_editado', name).commit());
    return;
  }
  const productId = prefixedId('p', () => env.random(), env.now().getTime());
  const stock = toNumber(fields.stock);
  env.enqueue(() => {
    const w = changes(env).set(`products/${productId}`, fields);
    if (stock > 0) {
      w.set(`movements/${newId(env)}`, {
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
    return w.log(stamp, 'producto_creado', `${name} (stock inicial ${stock})`).commit();
  });
}
