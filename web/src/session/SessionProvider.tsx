// Hands the session's current state to every screen; each change of the
// records, the shift or the save status draws again from the root.
import { useSyncExternalStore, type ReactNode } from 'react';
import { SessionContext } from './SessionContext';
import type { Session } from './state/session';

export function SessionProvider({ session, children }: { session: Session; children: ReactNode }) {
  const state = useSyncExternalStore(session.subscribe, session.getSnapshot);
  return <SessionContext value={state}>{children}</SessionContext>;
}
