// The real session and shell over the real server, as the PC's owner on a
// shift, opened on the counter and left to settle before anything is timed.
import { createRoot } from 'react-dom/client';
import { parts } from '../../web/src/app/parts';
import { DataLayer } from '../../web/src/data/dataLayer';
import { pageOutbox } from '../../web/src/data/pageOutbox';
import { App } from '../../web/src/session/App';
import { Session } from '../../web/src/session/state/session';
import { ownerOnShift } from './ownerShift';
import { until } from './screenSteps';
import { pause } from './timing';

export async function startApp(): Promise<{ session: Session; layer: DataLayer }> {
  await ownerOnShift();
  location.hash = '#caja';
  // As the application: writes kept in the device's outbox.
  const layer = new DataLayer(pageOutbox());
  const session = new Session({ layer });
  createRoot(document.getElementById('root') as HTMLElement).render(<App session={session} parts={parts} />);
  await session.start();
  await until(() => document.querySelector('input[aria-label="Escanear producto"]') !== null);
  // The page settles first (initial copy drawn, startup work done): a busy start-up is not what is timed.
  await pause(3000);
  return { session, layer };
}
