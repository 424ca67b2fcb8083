// The shop PC's owner with a shift already started and today's greeting and
// the tour already seen, so a bench page opens straight on the screens.
import { localDay } from '../../web/src/session/records/clock';
import { STORAGE_KEYS } from '../../web/src/session/state/storage';

export async function ownerOnShift(): Promise<void> {
  const today = localDay(new Date());
  await fetch('/api/op', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ op: 'set', path: 'staff/owner-pc', data: { name: 'Marta', role: 'admin', lastSeen: new Date().toISOString() } }),
  });
  sessionStorage.setItem(STORAGE_KEYS.shift, 'bench-shift');
  sessionStorage.setItem(`${STORAGE_KEYS.welcomePrefix}${today}`, '1');
  localStorage.setItem(`${STORAGE_KEYS.tutorialPrefix}owner-pc`, '1');
}
