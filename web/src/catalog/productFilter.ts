// Which products the products screen lists: the search, the stock filter and
// the order by name. No accent folding: the shop types names as they are.
import type { Product } from '../session/records/types';
import { expiryInfo } from './expiry';

export type StockFilter = 'todos' | 'bajo' | 'vence';

type Listed = Pick<Product, 'name' | 'barcode' | 'internalCode' | 'category' | 'brand' | 'stock' | 'minStock' | 'expiry'>;

export function filterProducts<T extends Listed>(products: readonly T[], search: string, filter: StockFilter, today = new Date()): T[] {
  const q = search.trim().toLowerCase();
  const matches = (p: T) =>
    q === '' ||
    p.name.toLowerCase().includes(q) ||
    p.barcode.includes(q) ||
    p.internalCode.toLowerCase().includes(q) ||
    p.category.toLowerCase().includes(q) ||
    p.brand.toLowerCase().includes(q);
  const passes = (p: T) => {
    if (filter === 'bajo') return p.stock <= p.minStock;
    if (filter === 'vence') {
      const level = expiryInfo(p, today).level;
      return level === 'yellow' || level === 'red';
    }
    return true;
  };
  return products.filter((p) => matches(p) && passes(p)).sort((a, b) => a.name.localeCompare(b.name));
}

/** Distinct non-empty categories in order of first appearance. */
export function knownCategories(products: readonly Pick<Product, 'category'>[]): string[] {
  return [...new Set(products.map((p) => p.category).filter((c) => c !== ''))];
}
