// Administrators: one person at a time switched between administrator and employee.
import { normAdmins } from '../records/normalize';
import type { ActionEnv } from './env';
import { changes, stampOf } from './writes';

/** The list is read in the step, so two quick toggles undo each other instead of agreeing. */
export function toggleAdmin(env: ActionEnv, userId: string): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const ids = normAdmins(env.copy.get('config/admins'));
    const present = ids.includes(userId);
    const next = present ? ids.filter((id) => id !== userId) : [...ids, userId];
    return changes(env)
      .set('config/admins', { ids: next })
      .log(stamp, 'rol_cambiado', `${userId} → ${present ? 'empleado' : 'administrador'}`)
      .commit();
  });
}
