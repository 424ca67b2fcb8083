// Combo offers: create (active), pause or resume, delete.
import { toText } from '../records/num';
import type { ActionEnv } from './env';
import { deleteDoc, logEntry, mergeDoc, newId, nowIso, setDoc, stampOf } from './writes';

export function savePromo(env: ActionEnv, combo: Record<string, unknown> & { id?: string }): void {
  const { id: _id, ...fields } = combo;
  const stamp = stampOf(env);
  env.enqueue(async () => {
    await setDoc(env, `promos/${newId(env)}`, { ...fields, active: true, createdAt: nowIso(env) });
    await logEntry(env, stamp, 'promo_creada', toText(fields.name));
  });
}

export function togglePromo(env: ActionEnv, promoId: string): void {
  const promo = env.data().promos.find((p) => p.id === promoId);
  if (!promo) return;
  const active = promo.active !== false;
  env.enqueue(() => mergeDoc(env, `promos/${promoId}`, { active: !active }));
}

export function deletePromo(env: ActionEnv, promoId: string): void {
  env.enqueue(() => deleteDoc(env, `promos/${promoId}`));
}
