// What reads and listeners hand to the screens.
import { deepCopy, type JsonValue } from './json';

export interface SnapshotMetadata {
  readonly fromCache: false;
  readonly hasPendingWrites: false;
}

export interface DocumentSnapshot<T> {
  readonly id: string;
  readonly exists: boolean;
  /** A deep copy of the document; undefined when absent. */
  data(): T | undefined;
  readonly metadata: SnapshotMetadata;
}

export interface QuerySnapshot<T> {
  readonly docs: readonly DocumentSnapshot<T>[];
  readonly size: number;
  readonly empty: boolean;
  /** Always empty: listeners get the whole result each time. */
  docChanges(): never[];
  readonly metadata: SnapshotMetadata;
}

const metadata: SnapshotMetadata = Object.freeze({ fromCache: false, hasPendingWrites: false });

/** The last path segment. */
export function idOf(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1);
}

// The stored document behind each snapshot, for readers inside the application.
const stored = new WeakMap<object, JsonValue | undefined>();

export function documentSnapshot<T>(
  path: string,
  doc: JsonValue | undefined,
  exists: boolean,
): DocumentSnapshot<T> {
  const snap: DocumentSnapshot<T> = Object.freeze({
    id: idOf(path),
    exists,
    data: () => (exists ? (deepCopy(doc) as T) : undefined),
    metadata,
  });
  stored.set(snap, exists ? doc : undefined);
  return snap;
}

/**
 * The stored document itself, not a copy: for readers that make records of
 * their own from it (a year of documents is not copied twice at a device's
 * start). Stored documents are never changed in place; neither may the reader.
 */
export function storedData(snap: DocumentSnapshot<unknown>): JsonValue | undefined {
  return stored.has(snap) ? stored.get(snap) : (snap.data() as JsonValue | undefined);
}

// A stored document object belongs to one path and never changes, so its
// snapshot can serve every result that holds it.
const cached = new WeakMap<object, DocumentSnapshot<unknown>>();

/** The snapshot of a document present in the copy: the same object for as long as the document is. */
export function presentSnapshot<T>(path: string, doc: JsonValue): DocumentSnapshot<T> {
  if (typeof doc !== 'object' || doc === null) return documentSnapshot<T>(path, doc, true);
  let snap = cached.get(doc);
  if (!snap) {
    snap = documentSnapshot<unknown>(path, doc, true);
    cached.set(doc, snap);
  }
  return snap as DocumentSnapshot<T>;
}

export function querySnapshot<T>(rows: readonly (readonly [string, JsonValue])[]): QuerySnapshot<T> {
  return snapshotOfDocs(rows.map(([path, doc]) => presentSnapshot<T>(path, doc)));
}

/** A query's result from its documents' snapshots, in order; the array becomes the result's own. */
export function snapshotOfDocs<T>(list: DocumentSnapshot<T>[]): QuerySnapshot<T> {
  const docs = Object.freeze(list);
  return Object.freeze({
    docs,
    size: docs.length,
    empty: docs.length === 0,
    docChanges: () => [],
    metadata,
  });
}
