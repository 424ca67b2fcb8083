// Record ids. Randomness and the clock are parameters so tests can fix them.
import { compactDay } from './clock';

export type Random = () => number;

const B36 = 36;

/**
 * 7 base-36 characters of a random fraction and the last 4 of the current time
 * in milliseconds: 11 characters. A short fraction is padded so the form holds.
 */
export function randomId(random: Random = Math.random, now: number = Date.now()): string {
  const head = random().toString(B36).slice(2, 9).padEnd(7, '0');
  return head + now.toString(B36).slice(-4);
}

/** One letter and a random id: "p" products, "c" customers, "g" expenses, "w" withdrawals. */
export function prefixedId(letter: string, random: Random = Math.random, now: number = Date.now()): string {
  return letter + randomId(random, now);
}

const SUFFIX_VALUES = B36 ** 3;

function suffix(n: number): string {
  return n.toString(B36).padStart(3, '0').toUpperCase();
}

/**
 * The device's part of its ticket and order numbers, so two devices that sell
 * while they cannot see each other's sales (offline, or within the moment a
 * sale takes to reach the other) never draw the same number: "PC" on the
 * shop's PC, else 3 upper-case base-36 characters drawn from the device's user
 * id (kept in its storage, so the tag stays the device's).
 */
export function deviceTag(userId: string): string {
  if (userId === OWNER_ID) return 'PC';
  let h = 0x811c9dc5; // FNV-1a: any form of id spreads over every tag
  for (let i = 0; i < userId.length; i++) {
    h ^= userId.charCodeAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return suffix(h % SUFFIX_VALUES);
}

/**
 * "V-250314-PC-K7Q": prefix, local day as yymmdd, the device's tag and 3 random
 * upper-case base-36 characters; the day first, so numbers sort by day. Older
 * numbers have no tag ("V-250314-K7Q"): nothing reads a number's parts, it is
 * only a name.
 */
export function dayNumber(prefix: 'V' | 'O', day: Date, tag: string, random: Random = Math.random): string {
  return `${prefix}-${compactDay(day)}-${tag}-${suffix(Math.floor(random() * SUFFIX_VALUES))}`;
}

const DRAWS = 64;

/**
 * A ticket or order number of this device that `taken` does not know: a stored
 * number is never overwritten. After a few unlucky draws the day's numbers are
 * walked from a random start, so a free one is found whenever one exists.
 */
export function freshDayNumber(
  prefix: 'V' | 'O',
  day: Date,
  tag: string,
  taken: (id: string) => boolean,
  random: Random = Math.random,
): string {
  for (let i = 0; i < DRAWS; i++) {
    const id = dayNumber(prefix, day, tag, random);
    if (!taken(id)) return id;
  }
  const base = `${prefix}-${compactDay(day)}-${tag}-`;
  const start = Math.floor(random() * SUFFIX_VALUES);
  for (let i = 0; i < SUFFIX_VALUES; i++) {
    const id = base + suffix((start + i) % SUFFIX_VALUES);
    if (!taken(id)) return id;
  }
  throw { code: 'error', message: 'No quedan números libres para hoy' };
}

/** A device's user id: "dev-", 8 random base-36 characters and the time in base 36. */
export function newDeviceId(random: Random = Math.random, now?: number): string {
  let chars = '';
  for (let i = 0; i < 4 && chars.length < 8; i++) chars += random().toString(B36).slice(2);
  chars = chars.padEnd(8, '0');
  return `dev-${chars.slice(0, 8)}${now === undefined ? '' : now.toString(B36)}`;
}

/** The fixed user id of every browser on the shop's PC. */
export const OWNER_ID = 'owner-pc';
