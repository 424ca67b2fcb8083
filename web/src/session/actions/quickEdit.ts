// quickEdit: single fields of a product changed in place.
import type { ActionEnv } from './env';
import { changes, stampOf } from './writes';

export function quickEdit(env: ActionEnv, productId: string, fields: Record<string, unknown>): void {
  const name = env.data().products.find((p) => p.id === productId)?.name ?? productId;
  const stamp = stampOf(env);
  const detail = Object.entries(fields)
    .map(([key, value]) => `${key}=${String(value)}`)
    .join(', ');
  env.enqueue(() => changes(env).update(`products/${productId}`, fields).log(stamp, 'edicion_rapida', `${name}: ${detail}`).commit());
}
