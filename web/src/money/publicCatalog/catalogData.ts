// What the public catalog route carries (GET /api/catalog: only the shown
// products and what the view needs of the shop), read leniently, and how the
// view picks and orders the cards.
import { fold } from '../../counter/barcode/fold';
import { isJsonObject } from '../../data/json';
import { toNumber, toText } from '../../session/records/num';
import { compareNames } from '../../session/nameOrder';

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

/** A product as read, with a rough order key for its name (see readCatalog). */
interface ReadProduct {
  product: PublicProduct;
  key: string;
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
  /** By name, locale-aware. */
  products: PublicProduct[];
  shop: PublicShop;
}

const ROUTE = '/api/catalog';

// Folded, with every run of digits padded, so that plain string order is
// nearly the collator's: "agua 00…02 l" before "agua 00…10 l".
const DIGITS = /\d+/g;
const roughKey = (folded: string) => folded.replace(DIGITS, (d) => d.padStart(16, '0'));

function productOf(v: unknown): ReadProduct | null {
  if (!isJsonObject(v)) return null;
  const id = toText(v.id);
  if (!id) return null;
  const name = toText(v.name) || 'Sin nombre';
  const category = toText(v.category).trim();
  const brand = toText(v.brand);
  const photo = toText(v.photo);
  const folded = fold(name);
  const product = {
    id,
    name,
    price: toNumber(v.price),
    category,
    brand,
    image: photo ? `${ROUTE}/photo/${encodeURIComponent(id)}?v=${encodeURIComponent(photo)}` : '',
    search: `${folded}\n${fold(category)}\n${fold(brand)}`,
  };
  return { product, key: roughKey(folded) };
}

/** The route's body as the view uses it; anything unreadable reads as an empty catalog. */
export function readCatalog(body: unknown): PublicCatalogData {
  const o = isJsonObject(body) ? body : {};
  const s = isJsonObject(o.shop) ? o.shop : {};
  const logo = toText(s.logo);
  const read = (Array.isArray(o.products) ? o.products : []).map(productOf).filter((p): p is ReadProduct => p !== null);
  // The collator decides the order, but a slow phone pays for every comparison:
  // sorted first by the cheap key, the list is nearly in order already, and the
  // sort (a merge of runs) then asks the collator about once per product.
  read.sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
  const products = read.map((r) => r.product);
  products.sort((a, b) => compareNames(a.name, b.name));
  return {
    products,
    shop: {
      shopName: toText(s.shopName),
      shopPhone: toText(s.shopPhone),
      deliveryFee: toNumber(s.deliveryFee),
      deliveryZone: toText(s.deliveryZone),
      logo: logo ? `${ROUTE}/logo?v=${encodeURIComponent(logo)}` : '',
    },
  };
}

/** The chips: the non-empty categories in plain character order, when the products have more than one category. */
export function categoryChips(products: readonly PublicProduct[]): string[] {
  const all = new Set(products.map((p) => p.category));
  if (all.size < 2) return [];
  all.delete('');
  return [...all].sort();
}

/** The cards: the chosen category (if any), matching the search on name, category or brand. */
export function visibleProducts(products: readonly PublicProduct[], category: string | null, query: string): PublicProduct[] {
  const q = fold(query.trim());
  return products.filter((p) => (category === null || p.category === category) && (q === '' || p.search.includes(q)));
}
