// ackPromo: the promotion units of a product ran out and someone saw it;
// optionally the normal price comes back.
import type { ActionEnv } from './env';
import { changes, stampOf } from './writes';

export function ackPromo(env: ActionEnv, productId: string, options: { restorePrice?: boolean } = {}): void {
  const product = env.data().products.find((p) => p.id === productId);
  const stamp = stampOf(env);
  const restore = options.restorePrice === true;
  // The promotion is over: it no longer reads as ended once acknowledged.
  const fields: Record<string, unknown> = { promoEnded: false, promoOn: false };
  if (restore && product && product.regularPrice > 0) {
    fields.price = product.regularPrice;
    fields.regularPrice = 0;
  }
  const back = restore ? ' · vuelve al precio normal' : '';
  env.enqueue(() =>
    changes(env)
      .update(`products/${productId}`, fields)
      .log(stamp, 'promo_finalizada', `${product?.name ?? productId}${back}`)
      .commit(),
  );
}
