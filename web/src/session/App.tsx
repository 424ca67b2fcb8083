// Root component: the session around the shell.
import { SessionProvider } from './SessionProvider';
import { Shell } from './shell/Shell';
import type { ShellParts } from './shell/screens';
import type { Session } from './state/session';

export function App({ session, parts }: { session: Session; parts: ShellParts }) {
  return (
    <SessionProvider session={session}>
      <Shell parts={parts} />
    </SessionProvider>
  );
}
