// Folded texts of the catalog, made once per catalog change, so that each
// keystroke in the scan box compares plain strings instead of folding every name.
import { fold } from './barcode/fold';
import type { CounterProduct } from './counterProduct';

export interface SearchEntry<P> {
  product: P;
  name: string;
  barcode: string;
  category: string;
}

export type SearchIndex<P> = readonly SearchEntry<P>[];

export function searchIndex<P extends CounterProduct>(products: readonly P[]): SearchIndex<P> {
  return products.map((product) => ({
    product,
    name: fold(product.name),
    barcode: fold(product.barcode),
    category: fold(product.category),
  }));
}
