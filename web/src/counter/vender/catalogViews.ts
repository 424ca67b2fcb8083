// What the catalog counter derives from the product list (the tiles' order and
// lowered texts, the scan box's codes, the categories, the products by id), made once per product
// list and kept while that list lives: coming back to the page costs nothing
// until a product changes.
import type { CounterProduct } from '../counterProduct';
import { catalogCodes, type CatalogCodes } from './catalogScan';
import { tileCategories, tileIndex, type TileEntry } from './catalogTiles';

export interface CatalogViews<P> {
  index: TileEntry<P>[];
  codes: CatalogCodes<P>;
  categories: string[];
  byId: Map<string, P>;
}

const made = new WeakMap<readonly CounterProduct[], CatalogViews<CounterProduct>>();

export function catalogViews<P extends CounterProduct>(products: readonly P[]): CatalogViews<P> {
  let views = made.get(products) as CatalogViews<P> | undefined;
  if (!views) {
    views = {
      index: tileIndex(products),
      codes: catalogCodes(products),
      categories: tileCategories(products),
      byId: new Map(products.map((p) => [p.id, p])),
    };
    made.set(products, views as CatalogViews<CounterProduct>);
  }
  return views;
}
