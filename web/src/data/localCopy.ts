// The browser's copy of the server's document map, kept by collection so a
// query reads only its own collection's documents (a products query never
// walks a year of sales).
//
// Order: within a collection, documents keep the copy's own order, the order of
// the last snapshot (the server writes paths in ascending order) followed by
// documents that arrived since, in arrival order. A Map per collection keeps
// exactly that: replacing a document keeps its place; deleting and adding it
// again moves it to the end.
import type { JsonValue } from './json';

/** The collection a path belongs to (all before the last "/"); null without a "/". */
export function parentOf(path: string): string | null {
  const slash = path.lastIndexOf('/');
  return slash < 0 ? null : path.slice(0, slash);
}

interface Bucket {
  docs: Map<string, JsonValue>;
  version: number; // changes whenever a document of the collection changes
  // The paths changed after `logBase`, with the version each change made, so
  // a listener can catch up with a few changes instead of reading everything.
  log: { version: number; path: string }[];
  logBase: number;
}

const noDocs: ReadonlyMap<string, JsonValue> = new Map();
/** Changes kept per collection; a listener further behind reads the whole collection. */
const LOG_LIMIT = 512;

/** Stored documents are never modified in place: a change stores a new value. */
export class LocalCopy {
  private buckets = new Map<string | null, Bucket>();
  private counter = 0;
  private replacedAt = 0;
  private count = 0;

  /** Replaces the whole copy by a snapshot (an object from path to document). */
  replace(all: Record<string, JsonValue>): void {
    this.buckets = new Map();
    this.replacedAt = ++this.counter;
    for (const path of Object.keys(all)) this.bucketFor(parentOf(path)).docs.set(path, all[path] as JsonValue);
    this.count = 0;
    for (const bucket of this.buckets.values()) this.count += bucket.docs.size;
  }

  get size(): number {
    return this.count;
  }

  has(path: string): boolean {
    return this.buckets.get(parentOf(path))?.docs.has(path) ?? false;
  }

  get(path: string): JsonValue | undefined {
    return this.buckets.get(parentOf(path))?.docs.get(path);
  }

  set(path: string, doc: JsonValue): void {
    const bucket = this.bucketFor(parentOf(path));
    if (!bucket.docs.has(path)) this.count++;
    bucket.docs.set(path, doc);
    this.changed(bucket, path);
  }

  delete(path: string): void {
    const bucket = this.buckets.get(parentOf(path));
    if (!bucket?.docs.delete(path)) return;
    this.count--;
    this.changed(bucket, path);
  }

  /** The direct children of a collection path, in the copy's order. */
  children(collection: string): ReadonlyMap<string, JsonValue> {
    return this.buckets.get(collection)?.docs ?? noDocs;
  }

  /** Differs from the last value given whenever the collection's documents changed. */
  versionOf(collection: string): number {
    return this.buckets.get(collection)?.version ?? this.replacedAt;
  }

  /**
   * The paths of the collection changed since `version` (a value versionOf
   * gave), oldest first, possibly repeated; undefined when they are no longer
   * known and the whole collection must be read again.
   */
  changesSince(collection: string, version: number): string[] | undefined {
    const bucket = this.buckets.get(collection);
    if (!bucket) return version >= this.replacedAt ? [] : undefined;
    if (version < bucket.logBase) return undefined;
    const log = bucket.log;
    let lo = 0;
    let hi = log.length;
    while (lo < hi) {
      const mid = (lo + hi) >>> 1;
      if ((log[mid] as { version: number }).version <= version) lo = mid + 1;
      else hi = mid;
    }
    return log.slice(lo).map((c) => c.path);
  }

  private bucketFor(parent: string | null): Bucket {
    let bucket = this.buckets.get(parent);
    if (!bucket) {
      bucket = { docs: new Map(), version: this.counter, log: [], logBase: this.counter };
      this.buckets.set(parent, bucket);
    }
    return bucket;
  }

  private changed(bucket: Bucket, path: string): void {
    bucket.version = ++this.counter;
    bucket.log.push({ version: bucket.version, path });
    if (bucket.log.length > LOG_LIMIT) {
      const dropped = bucket.log.splice(0, LOG_LIMIT / 2);
      bucket.logBase = (dropped[dropped.length - 1] as { version: number }).version;
    }
  }

  /** Every path and document, collection by collection. */
  *entries(): IterableIterator<[string, JsonValue]> {
    for (const bucket of this.buckets.values()) yield* bucket.docs;
  }
}
