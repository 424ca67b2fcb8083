// setProductImage: stores a product's picture (no change-log entry).
import type { ActionEnv } from './env';
import { mergeDoc } from './writes';

export function setProductImage(env: ActionEnv, productId: string, picture: string | null | undefined): void {
  env.enqueue(() => mergeDoc(env, `products/${productId}`, { image: picture || '', imageTried: true }));
}
