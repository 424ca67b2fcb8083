import { fold } from './barcode/fold';
import { withoutQuantity } from './scanText';
import type { SearchIndex } from './searchIndex';

const MAX_SUGGESTIONS = 6;
const MIN_QUERY = 2;

/**
 * Products offered under the scan box: the first six, in catalog order, whose
 * name, barcode or category holds the typed text (quantity prefix left out).
 */
export function suggestions<P>(index: SearchIndex<P>, text: string): P[] {
  const query = fold(withoutQuantity(text).trim());
  if (query.length < MIN_QUERY) return [];
  const found: P[] = [];
  for (const entry of index) {
    if (entry.name.includes(query) || entry.barcode.includes(query) || entry.category.includes(query)) {
      found.push(entry.product);
      if (found.length === MAX_SUGGESTIONS) break;
    }
  }
  return found;
}
