// Entry of the script that browser tests add to a served page: the
// application's session (records, actions, figures) over the page's own
// connection, on window.norviSession, for tests of actions that have no screen yet.
import { DataLayer } from '../src/data/dataLayer.ts';
import { Session } from '../src/session/state/session.ts';

declare global {
  interface Window {
    norviSession: { open: (name?: string) => Promise<Session> };
  }
}

window.norviSession = {
  /** A started session with this person's name saved and a shift open. */
  open: async (name = 'Marta') => {
    const session = new Session({ layer: new DataLayer() });
    await session.start();
    const ready = () =>
      new Promise<void>((resolve) => {
        const check = () => {
          const phase = session.getSnapshot().phase;
          if (phase !== 'loading') {
            stop();
            resolve();
          }
        };
        const stop = session.subscribe(check);
        check();
      });
    await ready();
    session.act.saveName(name);
    await session.idle();
    session.act.startShift();
    await session.idle();
    return session;
  },
};
