// Whether this browser may use the shop's data. The PC's own browser is the
// owner; any other device asks once, under its person's name, and waits until
// the owner approves it on the PC (the server then accepts the secret that
// this browser keeps in a cookie that no script can read).
import { UNAVAILABLE_MESSAGE } from '../../data/opError';

/**
 * `owner`: the PC. `approved`: a device the owner let in. `pending`: asked,
 * waiting for the owner. `none`: not asked (or refused, or removed).
 * `unknown`: the server did not say; the connection decides.
 */
export type AccessStatus = 'owner' | 'approved' | 'pending' | 'none' | 'unknown';

export interface AccessState {
  status: AccessStatus;
  /** The code the owner compares on the PC (pending only). */
  code: string;
  /** The name the device asked under. */
  name: string;
  /** The user id bound to the device's approval ("" when none). */
  uid: string;
  /** Why the last request was refused ("" when it was not). */
  error: string;
  /** A request of this page was answered without approval (refused, or it expired). */
  refused: boolean;
}

export const NO_ACCESS: AccessState = { status: 'unknown', code: '', name: '', uid: '', error: '', refused: false };

/** The shop's name and logo as the public catalog gives them, for the start screen of a waiting device. */
export interface PublicShop {
  shopName: string;
  /** An address of the logo picture; "" when the shop has none. */
  logo: string;
}

export async function askPublicShop(fetchFn: typeof fetch, baseUrl = ''): Promise<PublicShop> {
  try {
    const res = await fetchFn(`${baseUrl}/api/catalog/shop`, { cache: 'no-store' });
    const body = (await res.json()) as { shopName?: unknown; logo?: unknown };
    const logo = typeof body.logo === 'string' && body.logo ? `${baseUrl}/api/catalog/logo?v=${encodeURIComponent(body.logo)}` : '';
    return { shopName: typeof body.shopName === 'string' ? body.shopName : '', logo };
  } catch {
    return { shopName: '', logo: '' };
  }
}

/** The device must ask (or wait) before it may read or write. */
export function needsApproval(access: AccessState): boolean {
  return access.status === 'none' || access.status === 'pending';
}

function text(v: unknown): string {
  return typeof v === 'string' ? v : '';
}

/** The standing in an answer of the server (/api/whoami or a request). */
export function accessOf(body: unknown): AccessState {
  const b = typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
  const known: AccessStatus[] = ['owner', 'approved', 'pending', 'none'];
  const status = known.find((s) => s === b.access) ?? 'unknown';
  return { status, code: text(b.code), name: text(b.name), uid: text(b.uid), error: '', refused: false };
}

export interface WhoAmI {
  isOwner: boolean;
  access: AccessState;
  /** What the server found wrong at start (a damaged journal or device list): the PC's only. */
  notices: string[];
}

function noticesOf(body: unknown): string[] {
  const list = typeof body === 'object' && body !== null ? (body as { notices?: unknown }).notices : undefined;
  return Array.isArray(list) ? list.filter((n): n is string => typeof n === 'string' && n !== '') : [];
}

/** Asks the server who this browser is; any failure means a device whose standing is unknown. */
export async function askWhoami(fetchFn: typeof fetch, baseUrl = ''): Promise<WhoAmI> {
  try {
    const res = await fetchFn(`${baseUrl}/api/whoami`, { cache: 'no-store' });
    if (!res.ok) return { isOwner: false, access: NO_ACCESS, notices: [] };
    const body: unknown = await res.json();
    const isOwner = typeof body === 'object' && body !== null && (body as { isOwner?: unknown }).isOwner === true;
    return { isOwner, access: accessOf(body), notices: isOwner ? noticesOf(body) : [] };
  } catch {
    return { isOwner: false, access: NO_ACCESS, notices: [] };
  }
}

/** Asks the owner's approval under `name`; the answer, or the refusal's message in `error`. */
export async function requestAccess(fetchFn: typeof fetch, baseUrl: string, name: string, uid: string): Promise<AccessState> {
  let res: Response;
  try {
    res = await fetchFn(`${baseUrl}/api/devices/request`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ name: name.trim(), uid }),
    });
  } catch {
    return { ...NO_ACCESS, status: 'none', error: UNAVAILABLE_MESSAGE };
  }
  let body: unknown = {};
  try {
    body = await res.json();
  } catch {
    // not JSON: the status says enough
  }
  if (res.ok) return accessOf(body);
  const message = (body as { message?: unknown } | null)?.message;
  return { ...NO_ACCESS, status: 'none', error: typeof message === 'string' && message ? message : 'No se pudo pedir acceso.' };
}
