// seedExamples: loads (or loads again, overwriting) the example catalog.
import type { ActionEnv } from './env';
import { exampleProducts } from './examples';
import { logEntry, setDoc, stampOf } from './writes';

export function seedExamples(env: ActionEnv): void {
  const stamp = stampOf(env);
  env.enqueue(async () => {
    const products = exampleProducts(env.now());
    for (const { id, record } of products) await setDoc(env, `products/${id}`, record);
    await logEntry(env, stamp, 'productos_ejemplo', `${products.length} productos de ejemplo`);
  });
}
