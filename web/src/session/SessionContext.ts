// The session context every screen reads, and its hook.
import { createContext, useContext } from 'react';
import type { SessionState } from './state/session';

export const SessionContext = createContext<SessionState | null>(null);

export function useSession(): SessionState {
  const session = useContext(SessionContext);
  if (!session) throw new Error('useSession se usa dentro de SessionProvider');
  return session;
}
