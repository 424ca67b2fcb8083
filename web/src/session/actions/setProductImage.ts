// setProductImage: stores a product's picture (no change-log entry).
import type { ActionEnv } from './env';
import { changes } from './writes';

export function setProductImage(env: ActionEnv, productId: string, picture: string | null | undefined): void {
  env.enqueue(() => changes(env).update(`products/${productId}`, { image: picture || '', imageTried: true }).commit());
}
