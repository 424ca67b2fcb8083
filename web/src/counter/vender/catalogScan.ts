// The catalog counter's scan box: a barcode exactly as stored, else a name
// ignoring case; no internal codes, no leading-zero tolerance and no accent
// folding (the fast counter's lookup is the forgiving one). The quantity
// prefix is the fast counter's, in whole units.
import { shortText } from '../../session/format';
import type { CounterProduct } from '../counterProduct';
import { parseScan } from '../scanText';

export type CatalogScan<P> =
  | { kind: 'empty' }
  | { kind: 'product'; product: P; qty: number }
  | { kind: 'unknown'; message: string };

export interface CatalogCodes<P> {
  byBarcode: Map<string, P>;
  byName: Map<string, P>;
}

/** The first product of each barcode and of each lowered name, made once per catalog change. */
export function catalogCodes<P extends CounterProduct>(products: readonly P[]): CatalogCodes<P> {
  const byBarcode = new Map<string, P>();
  const byName = new Map<string, P>();
  for (const p of products) {
    if (p.barcode !== '' && !byBarcode.has(p.barcode)) byBarcode.set(p.barcode, p);
    const name = p.name.toLowerCase();
    if (!byName.has(name)) byName.set(name, p);
  }
  return { byBarcode, byName };
}

export function resolveCatalogScan<P extends CounterProduct>(codes: CatalogCodes<P>, text: string): CatalogScan<P> {
  const trimmed = text.trim();
  if (!trimmed) return { kind: 'empty' };
  const parsed = parseScan(trimmed, { wholeUnits: true });
  if (parsed.error !== undefined) return { kind: 'unknown', message: parsed.error };
  const product = codes.byBarcode.get(parsed.code) ?? codes.byName.get(parsed.code.toLowerCase());
  if (product) return { kind: 'product', product, qty: parsed.qty };
  // Echoed cut short: a pasted page must not become a page-long message.
  return { kind: 'unknown', message: `Código no encontrado: ${shortText(parsed.code)}` };
}
