// What a text submitted from the scan box names: a product with its quantity,
// nothing (an empty Enter), or an unknown code with the message to show.
import { findByCode } from './barcode/findByCode';
import { findScaleProduct, readScaleLabel, scaleSale, type ScaleLayout } from './barcode/scaleLabel';
import { roundQty } from '../session/records/num';
import { fold } from './barcode/fold';
import type { CounterProduct } from './counterProduct';
import { shortText } from '../session/format';
import { isLongNumber, parseScan } from './scanText';
import type { SearchIndex } from './searchIndex';
import { suggestions } from './suggestions';

export type ScanOutcome<P> =
  | { kind: 'empty' }
  | {
      kind: 'product';
      product: P;
      qty: number;
      code: string;
      /** Found by its code, by its whole name, as the only name holding the text, or as the first suggestion. */
      via: 'code' | 'name' | 'partial' | 'suggestion';
      /** The line's price per unit when a scale's label sets it. */
      price?: number;
    }
  | { kind: 'unknown'; code: string; message: string };

/** The text as submitted (Enter on a code, or the automatic submit of a reader's burst). */
export function resolveSubmit<P extends CounterProduct>(
  products: readonly P[],
  index: SearchIndex<P>,
  text: string,
  scale?: ScaleLayout,
): ScanOutcome<P> {
  const trimmed = text.trim();
  if (!trimmed) return { kind: 'empty' };
  const parsed = parseScan(trimmed);
  if (parsed.error !== undefined) return { kind: 'unknown', code: parsed.code || trimmed, message: parsed.error };
  const { qty, code } = parsed;

  const byCode = findByCode(products, code);
  if (byCode) return { kind: 'product', product: byCode, qty, code, via: 'code' };

  const label = scale ? readScaleLabel(code) : null;
  if (label && scale) {
    const product = findScaleProduct(products, label.plu);
    if (!product) return { kind: 'unknown', code, message: `Etiqueta de balanza: ningún producto tiene el código ${label.plu}` };
    const sale = scaleSale(label, scale, product.price);
    if ('error' in sale) return { kind: 'unknown', code, message: sale.error };
    return { kind: 'product', product, qty: roundQty(sale.qty * qty), code, via: 'code', price: sale.price };
  }

  const folded = fold(code);
  let partial: P | undefined;
  let partialCount = 0;
  for (const entry of index) {
    if (entry.name === folded) return { kind: 'product', product: entry.product, qty, code, via: 'name' };
    if (entry.name.includes(folded)) {
      partialCount++;
      partial ??= entry.product;
    }
  }
  if (partialCount === 1 && partial) return { kind: 'product', product: partial, qty, code, via: 'partial' };

  // The code is echoed cut short: a pasted page must not become a page-long message.
  const message = isLongNumber(code)
    ? `Código no registrado: ${shortText(code)} (cargalo en Inventario o usá “Sin código”)`
    : `No encontré “${shortText(code)}”`;
  return { kind: 'unknown', code, message };
}

/**
 * Enter in the scan box: a word that is not a code takes the first suggestion
 * (so "coca" adds the first of two colas); everything else is submitted.
 */
export function resolveEnter<P extends CounterProduct>(
  products: readonly P[],
  index: SearchIndex<P>,
  text: string,
  scale?: ScaleLayout,
): ScanOutcome<P> {
  const trimmed = text.trim();
  if (trimmed) {
    const parsed = parseScan(trimmed);
    if (parsed.error === undefined && !isLongNumber(parsed.code) && !findByCode(products, parsed.code)) {
      const [first] = suggestions(index, trimmed);
      if (first) return { kind: 'product', product: first, qty: parsed.qty, code: parsed.code, via: 'suggestion' };
    }
  }
  return resolveSubmit(products, index, text, scale);
}
