// When the day greeting and the guided tour open by themselves, and the
// browser storage keys that remember them.
import { localDay } from '../records/clock';
import { readKey, STORAGE_KEYS, writeKey, type KeyValue } from '../state/storage';

export function greetingKey(today: Date): string {
  return STORAGE_KEYS.welcomePrefix + localDay(today);
}

export function tourKey(uid: string): string {
  return STORAGE_KEYS.tutorialPrefix + uid;
}

export interface OverlayStart {
  greeting: boolean;
  tour: boolean;
}

/**
 * What opens when the phase becomes "on": today's greeting for a known person
 * who has not seen it in this tab, and the tour for a person who never finished
 * it, once the application has one to give (until then the first shift starts
 * on the counter with the greeting alone).
 */
export function overlaysAtStart(known: boolean, greetedToday: boolean, tourDone: boolean, tourReady = true): OverlayStart {
  return { greeting: known && !greetedToday, tour: tourReady && !tourDone };
}

export function readOverlayKeys(tab: KeyValue | null, local: KeyValue | null, uid: string, today: Date) {
  return {
    greetedToday: readKey(tab, greetingKey(today)) === '1',
    tourDone: readKey(local, tourKey(uid)) === '1',
  };
}

export function markGreeted(tab: KeyValue | null, today: Date): void {
  writeKey(tab, greetingKey(today), '1');
}

export function markTourDone(local: KeyValue | null, uid: string): void {
  writeKey(local, tourKey(uid), '1');
}
