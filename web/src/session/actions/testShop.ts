// A small shop for action tests: the owner, named Marta, with shift "sh1" open
// in the tab, over a test server holding the given documents.
import type { JsonValue } from '../../data/json';
import { memoryStorage, STORAGE_KEYS } from '../state/storage';
import { settle, testSession } from '../testServer';

export const NOW = '2025-03-14T15:00:00.000Z';

export async function testShop(docs: Record<string, JsonValue> = {}, options: { random?: () => number } = {}) {
  const tab = memoryStorage();
  tab.setItem(STORAGE_KEYS.shift, 'sh1');
  const { server, session } = await testSession(
    { 'staff/owner-pc': { name: 'Marta', role: 'admin', lastSeen: NOW }, ...docs },
    { isOwner: true, tab, ...options },
  );
  const act = session.act;
  /** Waits for every queued write, then for the session to derive. */
  const done = async () => {
    await session.idle();
    await settle();
  };
  /** The accepted writes since the start, random ids shown as "*" (after their letter, if any). */
  const writes = () => server.ops.map((o) => `${o.op} ${o.path.replace(/\/([a-z]?)[0-9a-z]{11}$/, '/$1*')}`);
  const doc = (path: string) => server.docs.get(path) as Record<string, unknown> | undefined;
  const docsIn = (collection: string) =>
    [...server.docs].filter(([p]) => p.startsWith(`${collection}/`)).map(([, d]) => d as Record<string, unknown>);
  const audit = () => docsIn('audit').map((a) => `${a.action}: ${a.detail}`);
  return { server, session, act, done, writes, doc, docsIn, audit };
}

export const STAMP = { userId: 'owner-pc', userName: 'Marta', shiftId: 'sh1' };
