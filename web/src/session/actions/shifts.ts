// The person's own session actions: saving a name, opening and closing a shift.
import type { ActionEnv } from './env';
import { logEntry, mergeDoc, newId, nowIso, setDoc, stampOf } from './writes';

function roleOf(env: ActionEnv): 'admin' | 'empleado' {
  return env.isAdmin() ? 'admin' : 'empleado';
}

/** Sets the person's staff record. No change-log entry. */
export function saveName(env: ActionEnv, name: string): void {
  const record = { name: name.trim(), role: roleOf(env), lastSeen: nowIso(env) };
  env.enqueue(() => setDoc(env, `staff/${env.uid()}`, record));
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
  env.enqueue(async () => {
    if (!open) {
      await setDoc(env, `shifts/${shiftId}`, { userId: env.uid(), userName: stamp.userName, start: nowIso(env), end: null });
    }
    await mergeDoc(env, `staff/${env.uid()}`, { role, lastSeen: nowIso(env) });
    await logEntry(env, stamp, 'inicio_turno', 'Inicio de turno');
  });
}

/** Closes the tab's shift: the start-shift screen comes back at once. */
export function endShift(env: ActionEnv): void {
  const shiftId = env.shiftId();
  env.setShiftId(null);
  if (!shiftId) return;
  const stamp = stampOf(env, shiftId);
  env.enqueue(async () => {
    await mergeDoc(env, `shifts/${shiftId}`, { end: nowIso(env) });
    await logEntry(env, stamp, 'fin_turno', 'Cierre de turno');
  });
}
