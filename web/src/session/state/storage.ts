// The browser storage keys of the client, and access that never throws: a
// browser with storage turned off still works, it just forgets.

export const STORAGE_KEYS = {
  device: 'zelvano:device',
  shift: 'zelvano-admin:shift:v2',
  welcomePrefix: 'zelvano:welcome:',
  tutorialPrefix: 'zelvano-admin:tutorial-done:',
  /** This tab's id (session storage), naming its sale in progress. */
  counterTab: 'norvi:caja:pestana',
  /** The sale in progress of a tab (local storage): prefix + the tab's id. */
  saleDraftPrefix: 'norvi:caja:venta:',
  /** The same, on the catalog counter ("Catálogo"). */
  catalogDraftPrefix: 'norvi:vender:venta:',
} as const;

/** The part of Web Storage the client uses. */
export interface KeyValue {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

/** A storage whose keys can be listed, as Web Storage's can. */
export interface ListedKeyValue extends KeyValue {
  readonly length: number;
  key(index: number): string | null;
}

/** The browser's storage of one kind, or null when it cannot be used. */
export function browserStorage(kind: 'local' | 'session'): ListedKeyValue | null {
  try {
    const s = kind === 'local' ? globalThis.localStorage : globalThis.sessionStorage;
    if (!s) return null;
    const probe = '__norvi__';
    s.setItem(probe, '1');
    s.removeItem(probe);
    return s;
  } catch {
    return null;
  }
}

/**
 * One key of the browser's storage, for a page that only reads: without the
 * trial write of browserStorage, which a slow phone pays for before drawing.
 */
export function readBrowserKey(kind: 'local' | 'session', key: string): string | null {
  try {
    return (kind === 'local' ? globalThis.localStorage : globalThis.sessionStorage)?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function readKey(store: KeyValue | null, key: string): string | null {
  try {
    return store?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeKey(store: KeyValue | null, key: string, value: string | null): void {
  try {
    if (value === null) store?.removeItem(key);
    else store?.setItem(key, value);
  } catch {
    // storage full or refused: the value lives for this page only
  }
}

/** A storage in memory, for tests and for browsers without storage. */
export function memoryStorage(): ListedKeyValue {
  const m = new Map<string, string>();
  return {
    getItem: (k) => m.get(k) ?? null,
    setItem: (k, v) => void m.set(k, v),
    removeItem: (k) => void m.delete(k),
    get length() {
      return m.size;
    },
    key: (i) => [...m.keys()][i] ?? null,
  };
}

/** The keys of a storage that start with a prefix; none when it cannot be read. */
export function keysWithPrefix(store: ListedKeyValue | null, prefix: string): string[] {
  const keys: string[] = [];
  try {
    if (!store) return keys;
    for (let i = 0; i < store.length; i++) {
      const key = store.key(i);
      if (key?.startsWith(prefix)) keys.push(key);
    }
  } catch {
    // storage refused: nothing to list
  }
  return keys;
}
