// What the public catalog route carries (GET /api/catalog: only the shown
// products and what the view needs of the shop), read leniently, and how the
// view picks and orders the cards.
import { fold } from '../../counter/barcode/fold';
import { isJsonObject } from '../../data/json';
import { toNumber, toText } from '../../session/records/num';
import { compareNames } from '../../session/nameOrder';
import { keyStart, nameKey, surelyInOrder, type NameKey } from './nameKey';

export interface PublicProduct {
  id: string;
  name: string;
  price: number;
  category: string;
  brand: string;
  /** The picture's address, or '' without one. */
  image: string;
  /** Folded name, category and brand, for the search. */
  search: string;
}

/** A product as read, with the order key of its name. */
interface ReadProduct {
  product: PublicProduct;
  order: NameKey;
}

export interface PublicShop {
  shopName: string;
  shopPhone: string;
  deliveryFee: number;
  deliveryZone: string;
  /** The logo's address, or ''. */
  logo: string;
}

export interface PublicCatalogData {
  /** By name, locale-aware (nearly, as readCatalogRoughly leaves them). */
  products: PublicProduct[];
  shop: PublicShop;
  /** Set when `products` are only the first ones (readCatalogStart): how many there are, and the chips of them all. */
  partial?: { total: number; chips: string[] };
}

const ROUTE = '/api/catalog';

// Plain ASCII needs no decomposition, and categories and brands repeat: both
// spare a slow phone most of the folding of a long catalog.
const PLAIN = /^[\x20-\x7e]*$/;
const foldFast = (text: string) => (PLAIN.test(text) ? text.toLowerCase() : fold(text));

/** foldFast, once per text: categories and brands repeat. */
function foldsOnce(): (text: string) => string {
  const folds = new Map<string, string>();
  return (text) => {
    let f = folds.get(text);
    if (f === undefined) folds.set(text, (f = foldFast(text)));
    return f;
  };
}

const NO_NAME = 'Sin nombre';
const byKey = (a: ReadProduct, b: ReadProduct) => (a.order.key < b.order.key ? -1 : a.order.key > b.order.key ? 1 : 0);

function productOf(v: unknown, foldedOf: (text: string) => string): ReadProduct | null {
  if (!isJsonObject(v)) return null;
  const id = toText(v.id);
  if (!id) return null;
  const name = toText(v.name) || NO_NAME;
  const category = toText(v.category).trim();
  const brand = toText(v.brand);
  const photo = toText(v.photo);
  const folded = foldFast(name);
  const product = {
    id,
    name,
    price: toNumber(v.price),
    category,
    brand,
    image: photo ? `${ROUTE}/photo/${encodeURIComponent(id)}?v=${encodeURIComponent(photo)}` : '',
    search: `${folded}\n${foldedOf(category)}\n${foldedOf(brand)}`,
  };
  return { product, order: nameKey(name, folded) };
}

/**
 * The route's body as the view uses it, with the products in name order by
 * their keys (nameKey): `exact` when that is surely the collator's order,
 * else nearly (see settleOrder). Anything unreadable reads as an empty catalog.
 */
export function readCatalogRoughly(body: unknown): RoughCatalog {
  const reader = catalogReader(body);
  reader.step(Infinity);
  return reader.result();
}

export interface RoughCatalog {
  data: PublicCatalogData;
  exact: boolean;
}

/** readCatalogRoughly a slice at a time, so that reading a long list never holds up a tap for long. */
export interface CatalogReader {
  /** Reads up to `count` more products; true once all are read. */
  step(count: number): boolean;
  /** What readCatalogRoughly answers, once every product is read. */
  result(): RoughCatalog;
}

export function catalogReader(body: unknown): CatalogReader {
  const o = isJsonObject(body) ? body : {};
  const all = Array.isArray(o.products) ? o.products : [];
  const foldedOf = foldsOnce();
  const read: ReadProduct[] = [];
  let next = 0;
  return {
    step(count) {
      for (const end = Math.min(all.length, next + count); next < end; next++) {
        const p = productOf(all[next], foldedOf);
        if (p) read.push(p);
      }
      return next === all.length;
    },
    result() {
      read.sort(byKey);
      const data = { products: read.map((r) => r.product), shop: shopOf(o.shop) };
      return { data, exact: surelyInOrder(data.products.map((p) => p.name), read.map((r) => r.order)) };
    },
  };
}

function shopOf(v: unknown): PublicShop {
  const s = isJsonObject(v) ? v : {};
  const logo = toText(s.logo);
  return {
    shopName: toText(s.shopName),
    shopPhone: toText(s.shopPhone),
    deliveryFee: toNumber(s.deliveryFee),
    deliveryZone: toText(s.deliveryZone),
    logo: logo ? `${ROUTE}/logo?v=${encodeURIComponent(logo)}` : '',
  };
}

// How many first characters of the keys tell the first products apart: most names start with a word of three letters or more.
const HEAD = 3;

/**
 * Only the first `count` products of readCatalogRoughly's order, with how many
 * there are and the chips of all: what a slow phone needs for its first
 * screenful, sparing it the keys of every name (readCatalogRoughly reads the
 * rest after). Null when the catalog is small enough to read whole.
 */
export function readCatalogStart(body: unknown, count: number): PublicCatalogData | null {
  const o = isJsonObject(body) ? body : {};
  const all = Array.isArray(o.products) ? o.products : [];
  if (all.length <= 2 * count) return null;
  // A name comes after another whose key starts with smaller characters, so
  // only names whose key starts no later than the count-th name's can be among
  // the first: only those are read, and names whose start cannot be told cheaply.
  const products: { v: Record<string, unknown>; head: string | null }[] = [];
  const heads = new Map<string, number>();
  const categories = new Set<string>();
  for (const v of all) {
    if (!isJsonObject(v) || !toText(v.id)) continue;
    const start = keyStart(toText(v.name) || NO_NAME, HEAD);
    const head = start.length === HEAD ? start : null;
    products.push({ v, head });
    categories.add(toText(v.category).trim());
    if (head !== null) heads.set(head, (heads.get(head) ?? 0) + 1);
  }
  let last = '';
  let reached = 0;
  for (const [head, n] of [...heads].sort((a, b) => (a[0] < b[0] ? -1 : 1))) {
    last = head;
    if ((reached += n) >= count) break;
  }
  const foldedOf = foldsOnce();
  const read = products.filter((p) => p.head === null || p.head <= last).map((p) => productOf(p.v, foldedOf)!);
  read.sort(byKey);
  return {
    products: read.slice(0, count).map((r) => r.product),
    shop: shopOf(o.shop),
    partial: { total: products.length, chips: chipsOf(categories) },
  };
}

/**
 * The products by name as the collator orders them, or null when they are in
 * that order already. After readCatalogRoughly the list is nearly in order, so
 * the sort (a merge of runs) asks the collator about once per product; what a
 * slow phone pays is the collator's creation, which is why a first drawing
 * may come before this.
 */
export function settleOrder(products: readonly PublicProduct[]): PublicProduct[] | null {
  const sorted = [...products].sort((a, b) => compareNames(a.name, b.name));
  return sorted.every((p, i) => p === products[i]) ? null : sorted;
}

/** The route's body as the view uses it, by name (locale-aware); anything unreadable reads as an empty catalog. */
export function readCatalog(body: unknown): PublicCatalogData {
  const { data, exact } = readCatalogRoughly(body);
  return exact ? data : { ...data, products: settleOrder(data.products) ?? data.products };
}

/** The chips: the non-empty categories in plain character order, when the products have more than one category. */
export function categoryChips(products: readonly PublicProduct[]): string[] {
  return chipsOf(new Set(products.map((p) => p.category)));
}

/** The chips of a set of categories made for it (the set is emptied of ''). */
function chipsOf(all: Set<string>): string[] {
  if (all.size < 2) return [];
  all.delete('');
  return [...all].sort();
}

/** The cards: the chosen category (if any), matching the search on name, category or brand. */
export function visibleProducts(products: readonly PublicProduct[], category: string | null, query: string): PublicProduct[] {
  const q = fold(query.trim());
  return products.filter((p) => (category === null || p.category === category) && (q === '' || p.search.includes(q)));
}
