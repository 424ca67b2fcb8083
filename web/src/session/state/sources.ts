// The session's 17 live sources: eleven whole collections, four windows of the
// collections that grow without end, and two single documents.
import type { DocumentSnapshot, QuerySnapshot } from '../../data/snapshots';
import type { Store } from '../../data/refs';

export const WHOLE_COLLECTIONS = [
  'products',
  'promos',
  'expenses',
  'closings',
  'withdrawals',
  'cashClosings',
  'customers',
  'accountMoves',
  'orders',
  'purchases',
  'staff',
] as const;
export type WholeCollection = (typeof WHOLE_COLLECTIONS)[number];

/** What each device holds of the big collections: the newest documents only. */
export const WINDOWS = {
  sales: { field: 'at', limit: 5000 },
  movements: { field: 'at', limit: 300 },
  shifts: { field: 'start', limit: 100 },
  audit: { field: 'at', limit: 300 },
} as const;
export type WindowName = keyof typeof WINDOWS;

export const SINGLE_DOCS = { settings: 'shop/settings', admins: 'config/admins' } as const;
export type SingleDoc = keyof typeof SINGLE_DOCS;

export type SourceName = WholeCollection | WindowName | SingleDoc;

export const SOURCE_NAMES: readonly SourceName[] = [
  ...WHOLE_COLLECTIONS,
  ...(Object.keys(WINDOWS) as WindowName[]),
  ...(Object.keys(SINGLE_DOCS) as SingleDoc[]),
];

export type SourceValue =
  | { kind: 'query'; snap: QuerySnapshot<unknown> }
  | { kind: 'doc'; snap: DocumentSnapshot<unknown> };

/** Starts every live query; `onValue` gets each delivery. Returns a function that stops them all. */
export function listenSources(store: Store, onValue: (name: SourceName, value: SourceValue) => void): () => void {
  const stops: (() => void)[] = [];
  for (const name of WHOLE_COLLECTIONS) {
    stops.push(store.collection(name).onSnapshot((snap) => onValue(name, { kind: 'query', snap })));
  }
  for (const name of Object.keys(WINDOWS) as WindowName[]) {
    const { field, limit } = WINDOWS[name];
    const query = store.collection(name).orderBy(field, 'desc').limit(limit);
    stops.push(query.onSnapshot((snap) => onValue(name, { kind: 'query', snap })));
  }
  for (const name of Object.keys(SINGLE_DOCS) as SingleDoc[]) {
    stops.push(store.doc(SINGLE_DOCS[name]).onSnapshot((snap) => onValue(name, { kind: 'doc', snap })));
  }
  return () => stops.forEach((stop) => stop());
}
