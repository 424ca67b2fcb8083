// seedExamples: loads (or loads again, overwriting) the example catalog.
import type { ActionEnv } from './env';
import { exampleProducts } from './examples';
import { changes, stampOf } from './writes';

export function seedExamples(env: ActionEnv): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const products = exampleProducts(env.now());
    const w = changes(env);
    for (const { id, record } of products) w.set(`products/${id}`, record);
    return w.log(stamp, 'productos_ejemplo', `${products.length} productos de ejemplo`).commit();
  });
}
