// The shop PC's owner with a shift already started and today's greeting and
// the tour already seen, so a bench page opens straight on the screens.
import { localDay } from '../../web/src/session/records/clock';

export async function ownerOnShift(): Promise<void> {
  const today = localDay(new Date());
  await fetch('/api/op', {
    method: 'POST',
    body: JSON.stringify({ op: 'set', path: 'staff/owner-pc', data: { name: 'Marta', role: 'admin', lastSeen: new Date().toISOString() } }),
  });
  sessionStorage.setItem('zelvano-admin:shift:v2', 'bench-shift');
  sessionStorage.setItem(`zelvano:welcome:${today}`, '1');
  localStorage.setItem('zelvano-admin:tutorial-done:owner-pc', '1');
}
