// Writes over HTTP: POST /api/op (and the server's other JSON routes), the
// reply turned into an error value.
import { refusal, unavailable } from './opError';

async function post(fetchFn: typeof fetch, url: string, body: string): Promise<Response> {
  try {
    return await fetchFn(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body });
  } catch {
    throw unavailable();
  }
}

async function replyOf(res: Response): Promise<unknown> {
  try {
    return await res.json();
  } catch {
    return undefined; // not JSON (a plain-text error), or the connection broke while reading
  }
}

/** Resolves when the server accepted the operation; throws an OpError otherwise. */
export async function postOp(fetchFn: typeof fetch, url: string, body: string): Promise<void> {
  const res = await post(fetchFn, url, body);
  if (res.ok) return;
  throw refusal((await replyOf(res)) ?? {});
}

/** A JSON request to one of the server's routes: its JSON reply, or an OpError. */
export async function postJson(fetchFn: typeof fetch, url: string, body: unknown): Promise<unknown> {
  const res = await post(fetchFn, url, JSON.stringify(body));
  const reply = await replyOf(res);
  if (!res.ok || reply === undefined) throw refusal(reply ?? {});
  return reply;
}
