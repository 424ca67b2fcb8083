// The shop's time zone: the offset rules of the shop's PC, which the server
// writes into the page. Every day, month and hour of the application is
// counted by them, so a phone set to another zone sells, reports and closes
// the same day as the PC (and as the spreadsheet exports, made on the PC).
// Without rules (tests, a page served by another tool) the device's own zone
// is used.

/** Minutes east of UTC at the start, then each change: [instant in ms, minutes east from then on]. */
export interface ZoneRules {
  base: number;
  changes: readonly (readonly [number, number])[];
}

declare global {
  interface Window {
    /** The shop PC's zone rules, written by the server (see httpserver/page_settings). */
    __NORVI_ZONE__?: unknown;
  }
}

function isRules(v: unknown): v is ZoneRules {
  if (typeof v !== 'object' || v === null) return false;
  const { base, changes } = v as { base?: unknown; changes?: unknown };
  if (typeof base !== 'number' || !Number.isFinite(base) || !Array.isArray(changes)) return false;
  let last = -Infinity;
  for (const c of changes) {
    if (!Array.isArray(c) || c.length !== 2 || !c.every((x) => typeof x === 'number' && Number.isFinite(x))) return false;
    if (c[0] <= last) return false;
    last = c[0];
  }
  return true;
}

function pageRules(): ZoneRules | null {
  const set = typeof window !== 'undefined' ? window.__NORVI_ZONE__ : undefined;
  return isRules(set) ? set : null;
}

let rules: ZoneRules | null = pageRules();
let version = 0;
// The span of the last answer: instants arrive in runs (a day of sales), so
// most look-ups fall in the same span.
let span = { from: 0, to: -1, offset: 0 };

/** Uses these rules from now on; null goes back to the device's own zone. For tests. */
export function setShopZone(next: ZoneRules | null): void {
  rules = next;
  version++;
  span = { from: 0, to: -1, offset: 0 };
}

/** The rules in use; null: the device's own zone. */
export function shopZone(): ZoneRules | null {
  return rules;
}

/** The page (or a test) gave the shop's rules. */
export function hasShopZone(): boolean {
  return rules !== null;
}

/**
 * Changes whenever the rules do, so what was worked out from them can be
 * dropped. The device's own zone, used without rules, is taken as fixed.
 */
export function zoneVersion(): number {
  return version;
}

/** A zone always this many minutes east of UTC (-180 for Argentina). */
export function fixedZone(minutesEast: number): ZoneRules {
  return { base: minutesEast, changes: [] };
}

/** Minutes east of UTC of the shop's clock at an instant (milliseconds since 1970). */
export function offsetAt(ms: number): number {
  if (!rules) return -new Date(ms).getTimezoneOffset();
  if (ms >= span.from && ms < span.to) return span.offset;
  const changes = rules.changes;
  // The last change at or before the instant.
  let lo = 0;
  let hi = changes.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if ((changes[mid] as readonly [number, number])[0] <= ms) lo = mid + 1;
    else hi = mid;
  }
  const from = lo === 0 ? -Infinity : (changes[lo - 1] as readonly [number, number])[0];
  const to = lo === changes.length ? Infinity : (changes[lo] as readonly [number, number])[0];
  const offset = lo === 0 ? rules.base : (changes[lo - 1] as readonly [number, number])[1];
  span = { from, to, offset };
  return offset;
}
