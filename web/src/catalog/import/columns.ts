// Which product field each column holds, guessed from the header row: the
// usual Spanish headings of shops' and suppliers' lists, and this program's own
// inventory file. The person can reassign every column in the preview.
import { fold } from '../../counter/barcode/fold';

export type ImportField = 'barcode' | 'name' | 'category' | 'brand' | 'cost' | 'price' | 'stock' | 'minStock' | 'expiry';

/** A column's field, or '' when it is not imported. */
export type ColumnChoice = ImportField | '';

export const FIELD_LABELS: Record<ImportField, string> = {
  barcode: 'Código de barras',
  name: 'Nombre',
  category: 'Categoría',
  brand: 'Marca / proveedor',
  cost: 'Costo',
  price: 'Precio de venta',
  stock: 'Stock',
  minStock: 'Stock mínimo',
  expiry: 'Vencimiento',
};

/** Tried in this order: the more specific headings first ("precio de costo" is a cost, "stock mínimo" no stock). */
const RULES: [ImportField, RegExp][] = [
  ['minStock', /\b(stock|cant(idad)?)\.? ?min(imo)?\b|^min(imo)?$|\bpunto de (pedido|reposicion)\b/],
  ['expiry', /\b(venc(imiento|e)?|caduc(a|idad)|fecha)\b/],
  ['cost', /\bcosto\b|\bcompra\b|\bp\.? ?c(osto)?\.?$|\bneto\b/],
  ['price', /\bprecio\b|\bpvp\b|\bventa\b|\bp\.? ?v(enta)?\.?$|\bimporte\b|\bvalor\b/],
  ['stock', /\bstock\b|\bcant(idad|\.)?\b|\bexistencias?\b|\bunidades\b|\binventario\b/],
  ['barcode', /\bcod(igo|\.)?\b|\bean\b|\bbarras?\b|\bbarcode\b|\bsku\b|\bplu\b/],
  ['name', /\bproductos?\b|\bnombre\b|\bdescrip(cion)?\b|\barticulos?\b|\bdetalle\b|\bitem\b/],
  ['category', /\bcategorias?\b|\brubros?\b|\bfamilia\b|\bseccion\b|\btipo\b|\bgrupo\b/],
  ['brand', /\bmarcas?\b|\bproveedor(es)?\b|\bfabricante\b|\blaboratorio\b/],
];

/** Headings that look like a field but are something else ("Unidades en promo", "Ganancia"). */
const IGNORED = /\bpromo(cion)?\b|\bganancia\b|\bmargen\b|\b%/;

export function guessColumns(header: readonly string[]): ColumnChoice[] {
  const taken = new Set<ImportField>();
  return header.map((heading) => {
    const text = fold(heading).replace(/[_/]+/g, ' ').replace(/\s+/g, ' ').trim();
    if (!text || IGNORED.test(text)) return '';
    for (const [field, pattern] of RULES) {
      if (!taken.has(field) && pattern.test(text)) {
        taken.add(field);
        return field;
      }
    }
    return '';
  });
}
