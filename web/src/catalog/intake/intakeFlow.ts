// The batch intake's rules without the screen: where a code leads, the checks
// of the found-product and new-product steps, and the header's count.
import { findByCode } from '../../counter/barcode/findByCode';
import { findScaleProduct, readScaleLabel } from '../../counter/barcode/scaleLabel';
import { validCode } from '../../counter/barcode/validCode';
import { barcodeError, normalBarcode, NUMBER_RULES, numberError, TEXT_RULES, textError } from '../../session/records/limits';
import { amountProblem } from '../../session/records/amount';
import { lenient } from '../pricing';

const QTY = { what: 'una cantidad' };

export type IntakeStep = 'scan' | 'item' | 'new' | 'unknown';

/** One line of "Cargado en esta sesión". */
export interface BatchEntry {
  key: string;
  name: string;
  qty: number;
  isNew: boolean;
}

interface Coded {
  barcode: string;
  internalCode?: string;
}

/** Where a code leads: the product found, a new product (administrators) or "Producto no cargado". */
export function stepForCode<P extends Coded & { price: number }>(
  products: readonly P[],
  code: string,
  isAdmin: boolean,
): { step: 'item'; product: P } | { step: 'new' | 'unknown' } {
  const label = readScaleLabel(code);
  // A scale's label names the product by its short code, whatever its amount or weight.
  const product = findByCode(products, code) ?? (label ? findScaleProduct(products, label.plu) : undefined);
  if (product) return { step: 'item', product };
  return { step: isAdmin ? 'new' : 'unknown' };
}

/** A typed code that names no product must at least look like a code. */
export function typedCodeError(products: readonly Coded[], code: string): string {
  const trimmed = code.trim();
  if (!trimmed) return 'Escribí el código de barras';
  if (findByCode(products, trimmed) || validCode(trimmed)) return '';
  return 'Ese código no parece válido. Revisá los números.';
}

export function batchHeader(entries: readonly BatchEntry[]): string {
  if (entries.length === 0) return 'Escaneá un producto para empezar';
  return `${entries.length} ${entries.length === 1 ? 'cargado' : 'cargados'} en esta sesión`;
}

/** The stepper's number from what was typed: whole units, never below 0 ("2.5" loads 2). */
export function wholeQty(text: string | number): number {
  return Math.max(0, Math.floor(lenient(text)));
}

/**
 * The units a quantity field loads. It starts empty, showing 1, so a typed
 * "12" or a tap on "+12" means 12, not 1 more than 12; left empty it loads 1.
 */
export function unitsTyped(text: string): number {
  return text.trim() === '' ? 1 : wholeQty(text);
}

export interface FoundCheck {
  qty: number;
  packOn: boolean;
  cost: number;
  expiry: string;
  today: string;
}

export function foundProblem(c: FoundCheck): string {
  if (!(c.qty > 0)) return c.packOn ? 'Completá el costo del bulto y las unidades que trae' : 'Poné una cantidad mayor a 0';
  const qty = numberError(NUMBER_RULES.wholeQty, c.qty);
  if (qty) return qty;
  const cost = numberError(NUMBER_RULES.cost, c.cost);
  if (cost) return cost;
  return c.expiry && c.expiry < c.today ? 'El vencimiento del lote no puede ser anterior a hoy' : '';
}

export interface NewProductForm {
  name: string;
  category: string;
  qty: string;
  minStock: string;
  expiry: string;
  cost: string;
  price: string;
}

export const emptyNewProduct: NewProductForm = {
  name: '',
  category: '',
  qty: '',
  minStock: '5',
  expiry: '',
  cost: '',
  price: '',
};

/** The checks of "Guardar producto", in order; the message of the first that fails, or ''. */
export function newProductProblem(form: NewProductForm, code: string): string {
  const name = form.name.trim();
  if (!name) return 'Escribí el nombre del producto';
  const unreadable =
    amountProblem(form.qty, QTY) || amountProblem(form.cost) || amountProblem(form.price) || amountProblem(form.minStock, QTY);
  if (unreadable) return unreadable;
  const qty = unitsTyped(form.qty);
  if (!(qty > 0)) return 'Poné cuántas unidades hay';
  if (!(lenient(form.cost) > 0) || !(lenient(form.price) > 0)) return 'Cargá el costo y el precio de venta';
  return (
    textError(TEXT_RULES.name, name) ||
    textError(TEXT_RULES.category, form.category.trim()) ||
    numberError(NUMBER_RULES.stock, qty) ||
    numberError(NUMBER_RULES.minStock, lenient(form.minStock)) ||
    numberError(NUMBER_RULES.cost, lenient(form.cost)) ||
    numberError(NUMBER_RULES.price, lenient(form.price)) ||
    // Codes of other symbologies (letters, signs) are not stored as barcodes here.
    barcodeError(normalBarcode(code), '')
  );
}

/** The record saveProduct receives for a product registered during the intake. */
export function newProductRecord(code: string, form: NewProductForm): Record<string, unknown> {
  return {
    barcode: normalBarcode(code),
    name: form.name.trim(),
    category: form.category.trim(),
    stock: unitsTyped(form.qty),
    minStock: lenient(form.minStock),
    expiry: form.expiry,
    cost: lenient(form.cost),
    price: lenient(form.price),
  };
}
