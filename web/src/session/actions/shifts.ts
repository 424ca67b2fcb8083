// The person's own session actions: saving a name, opening and closing a shift.
import type { ActionEnv } from './env';
import { changes, newId, nowIso, stampOf } from './writes';

function roleOf(env: ActionEnv): 'admin' | 'empleado' {
  return env.isAdmin() ? 'admin' : 'empleado';
}

/** Sets the person's staff record. No change-log entry. */
export function saveName(env: ActionEnv, name: string): void {
  const record = { name: name.trim(), role: roleOf(env), lastSeen: nowIso(env) };
  env.enqueue(() => changes(env).set(`staff/${env.uid()}`, record).commit());
}

/** The open shift (no end) of this user id in the shifts window, if any. */
export function openShiftOf(shifts: readonly { id: string; userId?: unknown; end?: unknown }[], uid: string) {
  return shifts.find((s) => s.userId === uid && (s.end === undefined || s.end === null || s.end === ''));
}

/**
 * Opens a shift, or resumes this person's open one. The tab turns to its shift
 * at once, before anything is written.
 */
export function startShift(env: ActionEnv): void {
  const open = openShiftOf(env.data().shifts, env.uid());
  const shiftId = open ? open.id : newId(env);
  env.setShiftId(shiftId);
  const stamp = stampOf(env, shiftId);
  const role = roleOf(env);
  env.enqueue(() => {
    const w = changes(env);
    if (!open) w.set(`shifts/${shiftId}`, { userId: env.uid(), userName: stamp.userName, start: nowIso(env), end: null });
    w.update(`staff/${env.uid()}`, { role, lastSeen: nowIso(env) });
    return w.log(stamp, 'inicio_turno', 'Inicio de turno').commit();
  });
}

/** Closes the tab's shift: the start-shift screen comes back at once. */
export function endShift(env: ActionEnv): void {
  const shiftId = env.shiftId();
  env.setShiftId(null);
  if (!shiftId) return;
  const stamp = stampOf(env, shiftId);
  env.enqueue(() =>
    changes(env).update(`shifts/${shiftId}`, { end: nowIso(env) }).log(stamp, 'fin_turno', 'Cierre de turno').commit(),
  );
}
