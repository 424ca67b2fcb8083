// Who this browser is: the shop's PC (the owner, one fixed user id for every
// window on it) or another device with an id of its own kept in local storage.
import { newDeviceId, OWNER_ID, type Random } from '../records/ids';
import { readKey, STORAGE_KEYS, writeKey, type KeyValue } from './storage';

export interface Ident {
  uid: string;
  isOwner: boolean;
  /** A name to suggest; always empty when served by the shop's PC. */
  profileName: string;
}

/** Asks the server whether this browser runs on the shop's PC; any failure means it does not. */
export async function askIsOwner(fetchFn: typeof fetch, baseUrl = ''): Promise<boolean> {
  try {
    const res = await fetchFn(`${baseUrl}/api/whoami`, { cache: 'no-store' });
    if (!res.ok) return false;
    const body: unknown = await res.json();
    return typeof body === 'object' && body !== null && (body as { isOwner?: unknown }).isOwner === true;
  } catch {
    return false;
  }
}

/** The device id, made on the first visit and kept; without storage, one for this page load. */
export function deviceId(local: KeyValue | null, random: Random = Math.random, now: number = Date.now()): string {
  const kept = readKey(local, STORAGE_KEYS.device);
  if (kept) return kept;
  if (!local) return newDeviceId(random);
  const id = newDeviceId(random, now);
  writeKey(local, STORAGE_KEYS.device, id);
  return readKey(local, STORAGE_KEYS.device) === id ? id : newDeviceId(random);
}

export function identify(isOwner: boolean, local: KeyValue | null, random?: Random, now?: number): Ident {
  // Every browser gets its device id, the PC's too; the PC's windows share the owner's.
  const device = deviceId(local, random, now);
  return { uid: isOwner ? OWNER_ID : device, isOwner, profileName: '' };
}
