// The owner's side of device approval, against the PC's own server: the list
// of waiting and approved devices, and the answers. Only the PC may call them.
import { UNAVAILABLE_MESSAGE } from '../../data/opError';

export interface PendingDevice {
  id: string;
  name: string;
  code: string;
  /** When it asked (instant). */
  at: string;
  /** The person the device says it is (the user id its records would carry). */
  uid: string;
}

export interface ApprovedDevice {
  id: string;
  name: string;
  /** Approved at (instant). */
  since: string;
  /** Last request it made (instant, to the minute). */
  lastUsed: string;
  /** The person whose records it writes. */
  uid: string;
}

export interface DeviceLists {
  pending: PendingDevice[];
  approved: ApprovedDevice[];
}

export type DeviceAnswer = 'approve' | 'reject' | 'revoke';

function text(v: unknown): string {
  return typeof v === 'string' ? v : '';
}

function rows(v: unknown): Record<string, unknown>[] {
  return Array.isArray(v) ? v.filter((r): r is Record<string, unknown> => typeof r === 'object' && r !== null) : [];
}

/** The lists in a reply of the server; missing parts are empty. */
export function readLists(body: unknown): DeviceLists {
  const b = typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
  return {
    pending: rows(b.pending).map((r) => ({ id: text(r.id), name: text(r.name), code: text(r.code), at: text(r.at), uid: text(r.uid) })),
    approved: rows(b.approved).map((r) => ({
      id: text(r.id),
      name: text(r.name),
      since: text(r.since),
      lastUsed: text(r.lastUsed),
      uid: text(r.uid),
    })),
  };
}

/** Sends the owner's answer; resolves with "" when done, else the message to show. */
export async function answerDevice(fetchFn: typeof fetch, action: DeviceAnswer, id: string): Promise<string> {
  let res: Response;
  try {
    res = await fetchFn(`/api/devices/${action}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ id }),
    });
  } catch {
    return UNAVAILABLE_MESSAGE;
  }
  if (res.ok) return '';
  try {
    const body = (await res.json()) as { message?: unknown };
    if (typeof body.message === 'string' && body.message) return body.message;
  } catch {
    // a plain-text refusal
  }
  return 'No se pudo completar. Probá de nuevo.';
}
