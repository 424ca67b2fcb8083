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
}

const noDocs: ReadonlyMap<string, JsonValue> = new Map();

/** Stored documents are never modified in place: a change stores a new value. */
export class LocalCopy {
  private buckets = new Map<string | null, Bucket>();
  private counter = 0;
  private replacedAt = 0;
  private count = 0;

  /** Replaces the whole copy by a snapshot (an object from path to document). */
  replace(all: Record<string, JsonValue>): void {
    this.buckets = new Map();
    this.count = 0;
    this.replacedAt = ++this.counter;
    for (const path of Object.keys(all)) this.set(path, all[path] as JsonValue);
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
    const parent = parentOf(path);
    let bucket = this.buckets.get(parent);
    if (!bucket) {
      bucket = { docs: new Map(), version: 0 };
      this.buckets.set(parent, bucket);
    }
    if (!bucket.docs.has(path)) this.count++;
    bucket.docs.set(path, doc);
    bucket.version = ++this.counter;
  }

  delete(path: string): void {
    const bucket = this.buckets.get(parentOf(path));
    if (!bucket?.docs.delete(path)) return;
    this.count--;
    bucket.version = ++this.counter;
  }

  /** The direct children of a collection path, in the copy's order. */
  children(collection: string): ReadonlyMap<string, JsonValue> {
    return this.buckets.get(collection)?.docs ?? noDocs;
  }

  /** Differs from the last value given whenever the collection's documents changed. */
  versionOf(collection: string): number {
    return this.buckets.get(collection)?.version ?? this.replacedAt;
  }

  /** Every path and document, collection by collection. */
  *entries(): IterableIterator<[string, JsonValue]> {
    for (const bucket of this.buckets.values()) yield* bucket.docs;
  }
}
