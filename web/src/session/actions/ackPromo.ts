// ackPromo: the promotion units of a product ran out and someone saw it;
// optionally the normal price comes back.
import type { ActionEnv } from './env';
import { logEntry, mergeDoc, stampOf } from './writes';

export function ackPromo(env: ActionEnv, productId: string, options: { restorePrice?: boolean } = {}): void {
  const product = env.data().products.find((p) => p.id === productId);
  const stamp = stampOf(env);
  const restore = options.restorePrice === true;
  const changes: Record<string, unknown> = { promoEnded: false };
  if (restore && product && product.regularPrice > 0) {
    changes.price = product.regularPrice;
    changes.regularPrice = 0;
  }
  env.enqueue(async () => {
    await mergeDoc(env, `products/${productId}`, changes);
    const back = restore ? ' · vuelve al precio normal' : '';
    await logEntry(env, stamp, 'promo_finalizada', `${product?.name ?? productId}${back}`);
  });
}
