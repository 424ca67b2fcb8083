// Who is using this browser and what the session shows them: pure rules over
// the identity, the staff records and the administrators' list.
import type { Role, Staff, WithId } from '../records/types';

/** `access`: a device that the owner has not approved yet (see access.ts). */
export type Phase = 'access' | 'loading' | 'nodb' | 'name' | 'off' | 'on';

export interface Me {
  id: string;
  name: string;
  role: Role;
}

/** The owner, and everyone the administrators' list names. */
export function isAdministrator(uid: string, isOwner: boolean, admins: readonly string[]): boolean {
  return isOwner || admins.includes(uid);
}

/** The current person from their staff record; null until they saved a name. */
export function personOf(uid: string, staff: readonly WithId<Staff>[], isAdmin: boolean): Me | null {
  const record = staff.find((s) => s.id === uid);
  if (!record) return null;
  return { id: uid, name: typeof record.name === 'string' ? record.name : String(record.name ?? ''), role: isAdmin ? 'admin' : 'empleado' };
}

export interface PhaseInputs {
  /** The device must ask the owner, or wait for the owner's answer. */
  approval?: boolean;
  failed: boolean;
  ready: boolean;
  known: boolean;
  shiftId: string | null;
}

export function phaseOf({ approval = false, failed, ready, known, shiftId }: PhaseInputs): Phase {
  if (approval) return 'access';
  if (failed) return 'nodb';
  if (!ready) return 'loading';
  if (!known) return 'name';
  if (!shiftId) return 'off';
  return 'on';
}

/** The name up to the first space. */
export function firstName(name: string): string {
  return name.trim().split(/\s+/)[0] ?? '';
}
