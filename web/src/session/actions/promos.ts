// Combo offers: create (active), pause or resume, delete.
import { toText } from '../records/num';
import type { ActionEnv } from './env';
import { changes, newId, nowIso, stampOf } from './writes';

export function savePromo(env: ActionEnv, combo: Record<string, unknown> & { id?: string }): void {
  const { id: _id, ...fields } = combo;
  const stamp = stampOf(env);
  env.enqueue(() =>
    changes(env)
      .set(`promos/${newId(env)}`, { ...fields, active: true, createdAt: nowIso(env) })
      .log(stamp, 'promo_creada', toText(fields.name))
      .commit(),
  );
}

export function togglePromo(env: ActionEnv, promoId: string): void {
  const promo = env.data().promos.find((p) => p.id === promoId);
  if (!promo) return;
  const active = promo.active !== false;
  env.enqueue(() => changes(env).update(`promos/${promoId}`, { active: !active }).commit());
}

export function deletePromo(env: ActionEnv, promoId: string): void {
  env.enqueue(() => changes(env).delete(`promos/${promoId}`).commit());
}
