// Which tab of this browser sends the outbox: tabs share one IndexedDB, and
// operations go to the PC in the order they were made, one at a time. The tab
// that sends holds a short lease in local storage and renews it while it
// works; when it closes, the lease runs out and another tab takes over. Two
// tabs that claim at the same instant may both send for a moment: the PC
// answers a repeated operation id without applying it again.

export interface SendLease {
  /** Takes or renews the lease; false while another tab holds it. */
  claim(): boolean;
  release(): void;
}

const KEY = 'norvi.envios.turno';
export const LEASE_MS = 3000;

export function storageLease(storage: Storage | null, tab: string, now: () => number = Date.now): SendLease {
  if (!storage) return { claim: () => true, release: () => {} };
  const read = (): { tab?: unknown; until?: unknown } => {
    try {
      return JSON.parse(storage.getItem(KEY) ?? '{}') ?? {};
    } catch {
      return {};
    }
  };
  return {
    claim() {
      const held = read();
      const t = now();
      if (held.tab !== tab && typeof held.until === 'number' && held.until > t) return false;
      try {
        storage.setItem(KEY, JSON.stringify({ tab, until: t + LEASE_MS }));
      } catch {
        // storage full or refused: send anyway
      }
      return true;
    },
    release() {
      if (read().tab !== tab) return;
      try {
        storage.removeItem(KEY);
      } catch {
        // nothing to free
      }
    },
  };
}
