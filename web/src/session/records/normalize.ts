// The one normalisation every reader applies to stored records: defaults
// filled in and field types made sure, so screens never meet a missing price
// or a barcode stored as a number.
import { isJsonObject } from '../../data/json';
import { toNumber, toText } from './num';
import type { Component, PayPart, Product, Sale, SaleLine, Settings, WithId } from './types';

type Raw = Record<string, unknown>;

function asRaw(doc: unknown): Raw {
  return isJsonObject(doc) ? doc : {};
}

function bool(v: unknown, fallback: boolean): boolean {
  return typeof v === 'boolean' ? v : fallback;
}

/** A stored product over the defaults of the catalog. */
export function normProduct(id: string, doc: unknown): WithId<Product> {
  const p = asRaw(doc);
  const name = toText(p.name);
  const promoQty = toNumber(p.promoQty);
  const promoOn = bool(p.promoOn, false);
  return {
    ...p,
    id,
    name: name === '' ? 'Sin nombre' : name,
    barcode: toText(p.barcode),
    internalCode: toText(p.internalCode),
    brand: toText(p.brand),
    category: toText(p.category),
    stock: toNumber(p.stock),
    minStock: toNumber(p.minStock),
    cost: toNumber(p.cost),
    price: toNumber(p.price),
    expiry: toText(p.expiry),
    image: toText(p.image),
    imageTried: bool(p.imageTried, false),
    regularPrice: toNumber(p.regularPrice),
    promoQty,
    promoEnded: bool(p.promoEnded, false) || (promoOn && promoQty <= 0),
    promoOn,
  };
}

/** One payment part; a missing method is cash. */
export function payPart(method: unknown, amount: unknown): PayPart {
  const m = toText(method);
  return { method: m === '' ? 'efectivo' : m, amount: toNumber(amount) };
}

/**
 * The payment parts of a stored sale. Sales from before split payments have no
 * list (or an empty one): one part of their method for the whole total. Parts
 * not above 0 are dropped.
 */
export function readPayments(doc: unknown): PayPart[] {
  const s = asRaw(doc);
  const parts = Array.isArray(s.payments) && s.payments.length > 0
    ? s.payments.map((p) => payPart(asRaw(p).method, asRaw(p).amount))
    : [payPart(s.method, s.total)];
  return parts.filter((p) => p.amount > 0);
}

function components(v: unknown): Component[] {
  if (!Array.isArray(v)) return [];
  return v.map((c) => ({ productId: toText(asRaw(c).productId), qty: toNumber(asRaw(c).qty) }));
}

function saleLine(doc: unknown): SaleLine {
  const l = asRaw(doc);
  const kind = l.kind === 'combo' || l.kind === 'manual' ? l.kind : 'product';
  return {
    ...l,
    name: toText(l.name),
    qty: toNumber(l.qty),
    price: toNumber(l.price),
    cost: toNumber(l.cost),
    kind,
    refId: l.refId === undefined || l.refId === null ? null : toText(l.refId),
    components: components(l.components),
  };
}

/** A stored sale as readers see it: parts read as above, numbers made numbers. */
export function normSale(id: string, doc: unknown): WithId<Sale> {
  const s = asRaw(doc);
  const method = toText(s.method);
  return {
    ...s,
    id,
    at: toText(s.at),
    items: Array.isArray(s.items) ? s.items.map(saleLine) : [],
    total: toNumber(s.total),
    cost: toNumber(s.cost),
    payments: readPayments(s),
    method: method === '' ? 'efectivo' : method,
    split: s.split === true,
    received: toNumber(s.received ?? s.total),
    change: toNumber(s.change),
    customerId: s.customerId === undefined || s.customerId === null ? null : toText(s.customerId),
    customerName: toText(s.customerName),
    userId: toText(s.userId),
    userName: toText(s.userName),
    shiftId: s.shiftId === undefined || s.shiftId === null ? null : toText(s.shiftId),
    voided: s.voided === true,
  };
}

export const SETTINGS_DEFAULTS: Readonly<Settings> = Object.freeze({
  shopName: '',
  minComboMargin: 10,
  dailyGoal: 0,
  deliveryFee: 0, // no delivery until the shop sets its fee and zone
  deliveryZone: '',
  shopPhone: '',
  blindCount: true,
  logo: '',
  scaleLabel: 'precio',
});

/**
 * The shop settings over their defaults, key by key. A key that is missing,
 * null or of an unusable kind takes its default; unknown keys are kept.
 */
export function normSettings(doc: unknown): Settings {
  const s = asRaw(doc);
  const out: Record<string, unknown> = { ...s };
  for (const [key, fallback] of Object.entries(SETTINGS_DEFAULTS)) {
    const v = s[key];
    if (v === undefined || v === null) out[key] = fallback;
    else if (typeof fallback === 'number') out[key] = numberSetting(v, fallback);
    else if (typeof fallback === 'boolean') out[key] = typeof v === 'boolean' ? v : fallback;
    else out[key] = typeof v === 'object' ? fallback : String(v);
  }
  return out as unknown as Settings;
}

function numberSetting(v: unknown, fallback: number): number {
  if (typeof v === 'number' && Number.isFinite(v)) return v;
  if (typeof v === 'string' && v.trim() !== '' && Number.isFinite(Number(v))) return Number(v);
  return fallback;
}

/** The administrators' ids: an absent document or field is an empty list. */
export function normAdmins(doc: unknown): string[] {
  const ids = asRaw(doc).ids;
  return Array.isArray(ids) ? ids.filter((id): id is string => typeof id === 'string') : [];
}

/** A stored document as a record with its id; the id replaces any stored "id". */
export function withId<T>(id: string, doc: unknown): WithId<T> {
  return { ...asRaw(doc), id } as WithId<T>;
}
