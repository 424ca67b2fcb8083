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

/** The device id, made on the first visit and kept; without storage, one for this page load. */
export function deviceId(local: KeyValue | null, random: Random = Math.random, now: number = Date.now()): string {
  const kept = readKey(local, STORAGE_KEYS.device);
  if (kept) return kept;
  if (!local) return newDeviceId(random);
  const id = newDeviceId(random, now);
  writeKey(local, STORAGE_KEYS.device, id);
  return readKey(local, STORAGE_KEYS.device) === id ? id : newDeviceId(random);
}

/**
 * `bound`: the user id the server keeps with this device's approval; it wins
 * over the stored one (storage cleared while the approval stayed), so the
 * records of one approved device always carry one id.
 */
export function identify(isOwner: boolean, local: KeyValue | null, random?: Random, now?: number, bound = ''): Ident {
  if (!isOwner && /^dev-[0-9a-z]+$/.test(bound)) {
    if (readKey(local, STORAGE_KEYS.device) !== bound) writeKey(local, STORAGE_KEYS.device, bound);
    return { uid: bound, isOwner, profileName: '' };
  }
  // Every browser gets its device id, the PC's too; the PC's windows share the owner's.
  const device = deviceId(local, random, now);
  return { uid: isOwner ? OWNER_ID : device, isOwner, profileName: '' };
}
