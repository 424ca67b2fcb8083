// Combo offers: create (active), pause or resume, delete.
import { isJsonObject } from '../../data/json';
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

/** Pauses or resumes a combo; read in the step, so two quick presses undo each other. */
export function togglePromo(env: ActionEnv, promoId: string): void {
  env.enqueue(() => {
    const promo = env.copy.get(`promos/${promoId}`);
    if (!isJsonObject(promo)) return;
    return changes(env).update(`promos/${promoId}`, { active: promo.active === false }).commit();
  });
}

export function deletePromo(env: ActionEnv, promoId: string): void {
  env.enqueue(() => changes(env).delete(`promos/${promoId}`).commit());
}
