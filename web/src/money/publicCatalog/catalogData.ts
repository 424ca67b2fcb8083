// What the public catalog route carries (GET /api/catalog: only the shown
// products and what the view needs of the shop), read leniently, and how the
// view picks and orders the cards.
import { fold } from '../../counter/barcode/fold';
import { isJsonObject } from '../../data/json';
import { toNumber, toText } from '../../session/records/num';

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

const byName = new Intl.Collator('es', { numeric: true });
const ROUTE = '/api/catalog';

function productOf(v: unknown): PublicProduct | null {
  if (!isJsonObject(v)) return null;
  const id = toText(v.id);
  if (!id) return null;
  const name = toText(v.name) || 'Sin nombre';
  const category = toText(v.category).trim();
  const brand = toText(v.brand);
  const photo = toText(v.photo);
  return {
    id,
    name,
    price: toNumber(v.price),
    category,
    brand,
    image: photo ? `${ROUTE}/photo/${encodeURIComponent(id)}?v=${encodeURIComponent(photo)}` : '',
    search: fold(`${name}\n${category}\n${brand}`),
  };
}

/** The route's body as the view uses it; anything unreadable reads as an empty catalog. */
export function readCatalog(body: unknown): PublicCatalogData {
  const o = isJsonObject(body) ? body : {};
  const s = isJsonObject(o.shop) ? o.shop : {};
  const logo = toText(s.logo);
  const products = (Array.isArray(o.products) ? o.products : []).map(productOf).filter((p): p is PublicProduct => p !== null);
  products.sort((a, b) => byName.compare(a.name, b.name));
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
