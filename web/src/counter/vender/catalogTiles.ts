// Which tiles the catalog counter shows: the products of the chosen category
// that match the search, by name. Lower case only, no accent folding ("lác"
// finds Lácteos, "lac" does not), and no internal codes. The lowered texts and
// the order by name are made once per catalog change, so a letter typed into
// the search only compares plain strings.
import type { CounterProduct } from '../counterProduct';

export const ALL_CATEGORIES = 'Todas';

export interface TileEntry<P> {
  product: P;
  name: string;
  category: string;
}

const byName = new Intl.Collator('es-AR');

/** Every product with its lowered texts, sorted by name. */
export function tileIndex<P extends CounterProduct>(products: readonly P[]): TileEntry<P>[] {
  return products
    .map((product) => ({ product, name: product.name.toLowerCase(), category: product.category.toLowerCase() }))
    .sort((a, b) => byName.compare(a.product.name, b.product.name));
}

/** "Todas" and the distinct non-empty categories, in order of first appearance. */
export function tileCategories(products: readonly { category: string }[]): string[] {
  const seen = new Set<string>();
  for (const p of products) if (p.category !== '') seen.add(p.category);
  return [ALL_CATEGORIES, ...seen];
}

/** Every product of an index, in its order: the page as it opens, made once per index. */
const everyTile = new WeakMap<readonly TileEntry<unknown>[], unknown[]>();

export function tilesFor<P extends CounterProduct>(index: readonly TileEntry<P>[], search: string, category: string): P[] {
  const q = search.trim().toLowerCase();
  const all = category === ALL_CATEGORIES;
  if (q === '' && all) {
    let every = everyTile.get(index) as P[] | undefined;
    if (!every) {
      every = index.map((e) => e.product);
      everyTile.set(index, every);
    }
    return every;
  }
  const shown: P[] = [];
  for (const e of index) {
    if (!all && e.product.category !== category) continue;
    if (q !== '' && !e.name.includes(q) && !e.category.includes(q) && !e.product.barcode.includes(q)) continue;
    shown.push(e.product);
  }
  return shown;
}
