// deleteProduct: removes a product; sales, movements and combos that name it stay.
import type { ActionEnv } from './env';
import { deleteDoc, logEntry, stampOf } from './writes';

export function deleteProduct(env: ActionEnv, productId: string): void {
  const name = env.data().products.find((p) => p.id === productId)?.name ?? productId;
  const stamp = stampOf(env);
  env.enqueue(async () => {
    await deleteDoc(env, `products/${productId}`);
    await logEntry(env, stamp, 'producto_eliminado', name);
  });
}
