// Document references and queries: reads answer from the local copy, writes
// go to the server through the layer's write function.
import type { JsonValue } from './json';
import type { LocalCopy } from './localCopy';
import { newId } from './newId';
import { runQuery, type Filter, type QueryShape, type SortDirection } from './query';
import { QueryView } from './queryView';
import {
  documentSnapshot,
  idOf,
  presentSnapshot,
  querySnapshot,
  snapshotOfDocs,
  type DocumentSnapshot,
  type QuerySnapshot,
} from './snapshots';
import type { OpKind } from './types';

export type DocumentData = Record<string, unknown>;

/** What references need from the data layer. */
export interface Backend {
  readonly copy: LocalCopy;
  listen(run: () => void): () => void;
  write(op: OpKind, path: string, data?: unknown): Promise<void>;
}

/** The store object: the entry to every read and write. */
export interface Store {
  doc<T = DocumentData>(path: string): DocumentReference<T>;
  collection<T = DocumentData>(path: string): Query<T>;
}

export function makeStore(backend: Backend): Store {
  return {
    doc: <T = DocumentData>(path: string) => new DocumentReference<T>(backend, path),
    collection: <T = DocumentData>(path: string) => new Query<T>(backend, queryShapeOf(path)),
  };
}

function queryShapeOf(path: string): QueryShape {
  return { path, filters: [], orders: [], limits: [] };
}

// A second argument for errors is accepted for callers that pass one; this
// layer has no error to report to it.
type ErrorCallback = (error: unknown) => void;

export class DocumentReference<T = DocumentData> {
  readonly id: string;

  constructor(
    private readonly backend: Backend,
    readonly path: string,
  ) {
    this.id = idOf(path);
  }

  private read(): DocumentSnapshot<T> {
    const copy = this.backend.copy;
    return documentSnapshot<T>(this.path, copy.get(this.path), copy.has(this.path));
  }

  get(): Promise<DocumentSnapshot<T>> {
    return Promise.resolve(this.read());
  }

  set(data: T): Promise<void> {
    return this.backend.write('set', this.path, data);
  }

  update(data: Partial<T> | DocumentData): Promise<void> {
    return this.backend.write('update', this.path, data);
  }

  delete(): Promise<void> {
    return this.backend.write('delete', this.path);
  }

  onSnapshot(callback: (snap: DocumentSnapshot<T>) => void, _onError?: ErrorCallback): () => void {
    // The same snapshot object while the document is the same stored value.
    let last: { doc: JsonValue | undefined; exists: boolean; snap: DocumentSnapshot<T> } | undefined;
    return this.backend.listen(() => {
      const copy = this.backend.copy;
      const doc = copy.get(this.path);
      const exists = copy.has(this.path);
      if (!last || last.doc !== doc || last.exists !== exists) {
        last = { doc, exists, snap: documentSnapshot<T>(this.path, doc, exists) };
      }
      callback(last.snap);
    });
  }

  collection<U = DocumentData>(name: string): Query<U> {
    return new Query<U>(this.backend, queryShapeOf(`${this.path}/${name}`));
  }
}

export class Query<T = DocumentData> {
  constructor(
    private readonly backend: Backend,
    private readonly shape: QueryShape,
  ) {}

  get path(): string {
    return this.shape.path;
  }

  where(field: string, op: string, value: unknown): Query<T> {
    const filter: Filter = { field, op, value };
    return new Query<T>(this.backend, { ...this.shape, filters: [...this.shape.filters, filter] });
  }

  orderBy(field: string, direction: SortDirection = 'asc'): Query<T> {
    return new Query<T>(this.backend, { ...this.shape, orders: [...this.shape.orders, { field, direction }] });
  }

  limit(n: number): Query<T> {
    return new Query<T>(this.backend, { ...this.shape, limits: [...this.shape.limits, n] });
  }

  get(): Promise<QuerySnapshot<T>> {
    return Promise.resolve(querySnapshot<T>(runQuery(this.backend.copy, this.shape)));
  }

  onSnapshot(callback: (snap: QuerySnapshot<T>) => void, _onError?: ErrorCallback): () => void {
    // Every run evaluates afresh, but a change elsewhere in the store cannot
    // change this result: the callback then gets the snapshot it had, without
    // a walk of the collection. Ordered queries follow changes row by row.
    const copy = this.backend.copy;
    const view = this.shape.orders.length > 0 ? new QueryView(copy, this.shape, (r) => presentSnapshot<T>(r.path, r.doc)) : undefined;
    let version = -1;
    let snap: QuerySnapshot<T> | undefined;
    return this.backend.listen(() => {
      if (view) {
        if (view.refresh() || !snap) snap = snapshotOfDocs(view.shownResult());
      } else {
        const now = copy.versionOf(this.shape.path);
        if (!snap || now !== version) snap = querySnapshot<T>(runQuery(copy, this.shape));
        version = now;
      }
      callback(snap);
    });
  }

  doc(id: string = newId()): DocumentReference<T> {
    return new DocumentReference<T>(this.backend, `${this.shape.path}/${id}`);
  }

  async add(data: T): Promise<DocumentReference<T>> {
    const ref = this.doc();
    await ref.set(data);
    return ref;
  }
}
