// The sale in progress survives a reload, the tab being killed in the
// background and the browser closing: each tab keeps its cart and payment
// choices in the device's local storage under the tab's own id (kept in the
// tab's session storage, which a reload and a restored tab keep).
//
// A page that goes away marks its sale "released"; a new tab without a sale
// of its own takes over the newest released one of the same person (the
// browser was closed and opened again). Taking it moves it, so a sale is never
// in two tabs: once charged from the tab that took it, it is gone for good,
// and the old tab, restored later, finds nothing. A sale of a tab that is
// still open is never taken.
import { isJsonObject } from '../data/json';
import { MAX_AMOUNT, MAX_LINE_QTY } from '../session/records/limits';
import { keysWithPrefix, readKey, STORAGE_KEYS, writeKey, type KeyValue, type ListedKeyValue } from '../session/state/storage';
import type { Cart, CartComponent, CartLine, LineKind } from './cart';
import { PAY_MODES, PAYMENT_START, SPLIT_METHODS, type PaymentState, type SplitAmounts } from './payment';

export interface SaleDraft {
  uid: string;
  cart: Cart;
  pay: PaymentState;
  /** Milliseconds since 1970 of the last change. */
  savedAt: number;
  /** The page that held it went away. */
  released: boolean;
}

/** A sale left alone longer than this is not brought back. */
export const DRAFT_MAX_AGE_MS = 24 * 60 * 60 * 1000;

const KINDS: readonly LineKind[] = ['product', 'combo', 'manual'];
const TEXT_MAX = 200;
/** Names come from the catalog, where older records may hold very long ones. */
const NAME_MAX = 20_000;

function text(v: unknown, max = TEXT_MAX): string | null {
  return typeof v === 'string' && v.length <= max ? v : null;
}

function amount(v: unknown, max: number, positive: boolean): number | null {
  if (typeof v !== 'number' || !Number.isFinite(v) || v > max || v < 0 || (positive && v === 0)) return null;
  return v;
}

function component(v: unknown): CartComponent | null {
  if (!isJsonObject(v)) return null;
  const productId = text(v.productId);
  const qty = amount(v.qty, MAX_LINE_QTY, true);
  return productId && qty !== null ? { productId, qty } : null;
}

/** A stored line as the cart holds it, or null when anything about it is off. */
function line(v: unknown): CartLine | null {
  if (!isJsonObject(v)) return null;
  const key = text(v.key);
  const kind = KINDS.find((k) => k === v.kind);
  const refId = v.refId === null ? null : text(v.refId);
  const name = text(v.name, NAME_MAX);
  const price = amount(v.price, MAX_AMOUNT, false);
  const cost = amount(v.cost, MAX_AMOUNT, false);
  const qty = amount(v.qty, MAX_LINE_QTY, true);
  const components = Array.isArray(v.components) ? v.components.map(component) : null;
  if (!key || !kind || refId === undefined || name === null || price === null || cost === null || qty === null) return null;
  if (!components || components.some((c) => c === null)) return null;
  return { key, kind, refId, name, price, cost, qty, components: components as CartComponent[] };
}

function payment(v: unknown): PaymentState {
  if (!isJsonObject(v)) return PAYMENT_START;
  const mode = PAY_MODES.find((m) => m.mode === v.mode)?.mode ?? PAYMENT_START.mode;
  const split: Record<string, string> = {};
  if (isJsonObject(v.split)) {
    for (const method of SPLIT_METHODS) {
      const typed = text(v.split[method], 20);
      if (typed !== null) split[method] = typed;
    }
  }
  return { mode, cash: text(v.cash, 20) ?? '', split: split as SplitAmounts, customerId: text(v.customerId) };
}

/** A stored draft, checked field by field; null when it is not one. */
export function readDraft(raw: string | null): SaleDraft | null {
  if (!raw) return null;
  let v: unknown;
  try {
    v = JSON.parse(raw);
  } catch {
    return null;
  }
  if (!isJsonObject(v) || !Array.isArray(v.cart) || typeof v.uid !== 'string') return null;
  const cart = v.cart.map(line).filter((l): l is CartLine => l !== null);
  const savedAt = typeof v.savedAt === 'number' && Number.isFinite(v.savedAt) ? v.savedAt : 0;
  if (cart.length === 0) return null;
  return { uid: v.uid, cart, pay: payment(v.pay), savedAt, released: v.released === true };
}

/** The places a draft store reads and writes: the device's storage and the tab's. */
export interface DraftPlaces {
  local: ListedKeyValue | null;
  tab: KeyValue | null;
  now: () => number;
  newTabId: () => string;
  /** Whose sales: the fast counter's (the default) or the catalog counter's. */
  prefix?: string;
}

function draftPrefix(places: DraftPlaces): string {
  return places.prefix ?? STORAGE_KEYS.saleDraftPrefix;
}

function draftKey(places: DraftPlaces, tabId: string): string {
  return draftPrefix(places) + tabId;
}

/** This tab's id, made on its first visit to the counter. */
export function tabIdOf(places: DraftPlaces): string {
  const kept = readKey(places.tab, STORAGE_KEYS.counterTab);
  if (kept) return kept;
  const id = places.newTabId();
  writeKey(places.tab, STORAGE_KEYS.counterTab, id);
  return id;
}

function write(places: DraftPlaces, tabId: string, draft: SaleDraft): void {
  writeKey(places.local, draftKey(places, tabId), JSON.stringify(draft));
}

/**
 * The sale to bring back in this tab: its own, or else the newest released
 * sale of the same person. Stale and unreadable drafts are dropped on the way.
 */
export function takeDraft(places: DraftPlaces, tabId: string, uid: string): SaleDraft | null {
  const now = places.now();
  let own: SaleDraft | null = null;
  let orphan: { key: string; draft: SaleDraft } | null = null;
  for (const key of keysWithPrefix(places.local, draftPrefix(places))) {
    const draft = readDraft(readKey(places.local, key));
    if (!draft || now - draft.savedAt > DRAFT_MAX_AGE_MS) {
      writeKey(places.local, key, null);
      continue;
    }
    if (draft.uid !== uid) continue;
    if (key === draftKey(places, tabId)) own = draft;
    else if (draft.released && (!orphan || draft.savedAt > orphan.draft.savedAt)) orphan = { key, draft };
  }
  const taken = own ?? orphan?.draft ?? null;
  if (!taken) return null;
  if (!own && orphan) writeKey(places.local, orphan.key, null); // moved, never copied
  const claimed = { ...taken, released: false };
  write(places, tabId, claimed);
  return claimed;
}

/** Keeps the tab's sale; an empty cart keeps nothing. */
export function keepDraft(places: DraftPlaces, tabId: string, uid: string, cart: Cart, pay: PaymentState): void {
  if (cart.length === 0) writeKey(places.local, draftKey(places, tabId), null);
  else write(places, tabId, { uid, cart, pay, savedAt: places.now(), released: false });
}

/** The page goes away: its sale may be taken over by the next tab opened. */
export function releaseDraft(places: DraftPlaces, tabId: string): void {
  const draft = readDraft(readKey(places.local, draftKey(places, tabId)));
  if (draft) write(places, tabId, { ...draft, released: true });
}
