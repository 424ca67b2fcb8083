// deleteProduct: removes a product; sales, movements and combos that name it stay.
import type { ActionEnv } from './env';
import { changes, stampOf } from './writes';

export function deleteProduct(env: ActionEnv, productId: string): void {
  const name = env.data().products.find((p) => p.id === productId)?.name ?? productId;
  const stamp = stampOf(env);
  env.enqueue(() => changes(env).delete(`products/${productId}`).log(stamp, 'producto_eliminado', name).commit());
}
