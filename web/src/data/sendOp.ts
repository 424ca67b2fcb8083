// Writes over HTTP: POST /api/op (and the server's other JSON routes), the
// reply turned into an error value.
import { refusal, unavailable } from './opError';
import type { Delivery } from './outbox';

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

/**
 * One try at delivering an outbox operation: accepted, refused for good (the
 * PC answered with a refusal), or to try again (no answer, or a passing
 * trouble of the PC such as its disk).
 */
export async function deliver(fetchFn: typeof fetch, url: string, body: string, signal: AbortSignal): Promise<Delivery> {
  let res: Response;
  try {
    res = await fetchFn(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body, signal });
    if (res.ok) return { kind: 'ok' };
  } catch {
    return { kind: 'retry', error: unavailable(), unreachable: true };
  }
  const reply = await replyOf(res);
  const error = refusal(reply ?? {});
  // Every refusal of an operation is a JSON {code, message}: any other reply
  // (a request cut by the PC's time limits during a long outage, answered in
  // plain text) says nothing about the operation, so it is tried again.
  const refused = typeof reply === 'object' && reply !== null && typeof (reply as { code?: unknown }).code === 'string';
  if (res.status >= 500 || !refused) return { kind: 'retry', error, unreachable: false };
  return { kind: 'refused', error };
}

/** Whether the PC answers at all. */
export async function answers(fetchFn: typeof fetch, url: string, signal: AbortSignal): Promise<boolean> {
  try {
    await fetchFn(url, { signal, cache: 'no-store' });
    return true;
  } catch {
    return false;
  }
}
