// One write over HTTP: POST /api/op, and the reply turned into an error value.
import { refusal, unavailable } from './opError';

/** Resolves when the server accepted the operation; throws an OpError otherwise. */
export async function postOp(fetchFn: typeof fetch, url: string, body: string): Promise<void> {
  let res: Response;
  try {
    res = await fetchFn(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body });
  } catch {
    throw unavailable();
  }
  if (res.ok) return;
  let reply: unknown = {};
  try {
    reply = await res.json();
  } catch {
    // not JSON (a plain-text error), or the connection broke while reading
  }
  throw refusal(reply);
}
