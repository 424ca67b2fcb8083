// Where the outbox keeps its operations: IndexedDB in the browser, so they
// outlive a reload, a closed tab and a phone that restarts; a plain map in
// tests and where the browser offers no IndexedDB (then they last the tab).
import type { OpError } from './opError';
import type { Message } from './types';

export interface StoredOp {
  /** The operation id, also the key. */
  id: string;
  /** Order of sending: when the operation was made (ms), ties broken by id. */
  seq: number;
  /** When it was made (ISO instant). */
  at: string;
  /** The request body, id included, exactly as it is (re)sent. */
  body: string;
  /** Its writes as the server applies them (no conditions), for the device's own view. */
  writes: Message;
  state: 'waiting' | 'refused';
  /** Why the PC refused it. */
  error?: OpError;
  /** The message to show when a condition of the batch no longer holds. */
  conditionMessage?: string;
}

export interface OutboxStore {
  load(): Promise<StoredOp[]>;
  put(op: StoredOp): Promise<void>;
  remove(id: string): Promise<void>;
}

export class MemoryOutboxStore implements OutboxStore {
  readonly ops = new Map<string, StoredOp>();
  async load(): Promise<StoredOp[]> {
    return [...this.ops.values()].map((o) => structuredClone(o));
  }
  async put(op: StoredOp): Promise<void> {
    this.ops.set(op.id, structuredClone(op));
  }
  async remove(id: string): Promise<void> {
    this.ops.delete(id);
  }
}

const DB_NAME = 'norvi-envios';
const STORE = 'pendientes';

function done(req: IDBRequest | IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    if ('oncomplete' in req) {
      req.oncomplete = () => resolve();
      req.onabort = req.onerror = () => reject(req.error ?? new Error('transacción cancelada'));
    } else {
      req.onsuccess = () => resolve();
      req.onerror = () => reject(req.error);
    }
  });
}

/** The browser's IndexedDB store; null where there is none. */
export function indexedOutboxStore(factory: IDBFactory | undefined = globalThis.indexedDB): OutboxStore | null {
  if (!factory) return null;
  let opening: Promise<IDBDatabase> | undefined;
  const db = () =>
    (opening ??= new Promise<IDBDatabase>((resolve, reject) => {
      const req = factory.open(DB_NAME, 1);
      req.onupgradeneeded = () => req.result.createObjectStore(STORE, { keyPath: 'id' });
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
      req.onblocked = () => reject(new Error('base local bloqueada'));
    }));
  // A sale must be on the device's disk before it counts as kept.
  const tx = async (mode: IDBTransactionMode) => (await db()).transaction(STORE, mode, { durability: 'strict' });
  return {
    async load() {
      const t = await tx('readonly');
      const req = t.objectStore(STORE).getAll();
      await done(req);
      return req.result as StoredOp[];
    },
    async put(op) {
      const t = await tx('readwrite');
      t.objectStore(STORE).put(op);
      await done(t);
    },
    async remove(id) {
      const t = await tx('readwrite');
      t.objectStore(STORE).delete(id);
      await done(t);
    },
  };
}
