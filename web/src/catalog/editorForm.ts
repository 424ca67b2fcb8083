// The product editor's form: what a product looks like as typed, the checks a
// save runs in order, and the record handed to saveProduct.
import { amountProblem, fieldText } from '../session/records/amount';
import { barcodeError, normalBarcode, NUMBER_RULES, numberError, TEXT_RULES, textError } from '../session/records/limits';
import type { Product, WithId } from '../session/records/types';
import { lenient } from './pricing';

export interface EditorForm {
  barcode: string;
  internalCode: string;
  name: string;
  category: string;
  brand: string;
  image: string;
  stock: string;
  minStock: string;
  expiry: string;
  cost: string;
  price: string;
  imageTried: boolean;
}

export function formOf(product: Product | null, demo = false): EditorForm {
  if (!product) {
    return {
      barcode: '',
      internalCode: '',
      name: '',
      category: '',
      brand: '',
      image: '',
      stock: '0',
      minStock: '5',
      expiry: '',
      cost: demo ? '1000' : '',
      price: '',
      imageTried: false,
    };
  }
  return {
    barcode: product.barcode,
    internalCode: product.internalCode,
    name: product.name,
    category: product.category,
    brand: product.brand,
    image: product.image,
    stock: fieldText(product.stock),
    minStock: fieldText(product.minStock),
    expiry: product.expiry,
    cost: fieldText(product.cost),
    price: fieldText(product.price),
    imageTried: product.imageTried,
  };
}

type Coded = Pick<WithId<Product>, 'id' | 'barcode' | 'internalCode'>;

export type EditorField = Exclude<keyof EditorForm, 'imageTried'>;

/** What stops a save: the field to fix and what to tell. */
export interface EditorProblem {
  field: EditorField;
  message: string;
}

const DAY = /^\d{4}-\d{2}-\d{2}$/;
const QTY = { what: 'una cantidad' };

function firstProblem(checks: [EditorField, () => string][]): EditorProblem | null {
  for (const [field, check] of checks) {
    const message = check();
    if (message) return { field, message };
  }
  return null;
}

/**
 * The first failing check, or null when the form can be saved. `editing` is
 * the product as loaded (an older product keeps the barcode it had, whatever
 * its form).
 */
export function editorProblem(form: EditorForm, products: readonly Coded[], editing: Coded | null): EditorProblem | null {
  const barcode = normalBarcode(form.barcode);
  const internal = form.internalCode.trim().toUpperCase();
  const others = products.filter((p) => p.id !== editing?.id);
  const image = form.image.trim();
  return firstProblem([
    ['name', () => textError(TEXT_RULES.name, form.name.trim())],
    ['barcode', () => barcodeError(barcode, internal, editing?.barcode ?? '')],
    ['barcode', () => (others.some((p) => p.barcode === barcode) ? 'Ya existe un producto con ese código de barras' : '')],
    ['internalCode', () => textError(TEXT_RULES.internalCode, internal)],
    [
      'internalCode',
      () =>
        internal !== '' && others.some((p) => String(p.internalCode ?? '').toUpperCase() === internal)
          ? 'Ya hay otro producto con ese código interno'
          : '',
    ],
    ['category', () => textError(TEXT_RULES.category, form.category.trim())],
    ['brand', () => textError(TEXT_RULES.brand, form.brand.trim())],
    ['expiry', () => (form.expiry === '' || DAY.test(form.expiry) ? '' : 'Revisá la fecha de vencimiento')],
    ['stock', () => (editing ? '' : amountProblem(form.stock, QTY) || numberError(NUMBER_RULES.stock, lenient(form.stock)))],
    ['minStock', () => amountProblem(form.minStock, QTY) || numberError(NUMBER_RULES.minStock, lenient(form.minStock))],
    // A picture read from a file is ours; a typed one must be a web address.
    ['image', () => (image.startsWith('data:image/') ? '' : textError(TEXT_RULES.link, image))],
    ['cost', () => amountProblem(form.cost) || numberError(NUMBER_RULES.cost, lenient(form.cost))],
    [
      'price',
      () => {
        const unreadable = amountProblem(form.price);
        if (unreadable) return unreadable;
        const price = lenient(form.price);
        return price > 0 ? numberError(NUMBER_RULES.price, price) : price < 0 ? NUMBER_RULES.price.negative : 'Ingresá el costo y un precio de venta';
      },
    ],
  ]);
}

/** The price would sell below cost: worth asking once before saving. */
export function priceBelowCost(cost: number, price: number): boolean {
  return cost > 0 && price > 0 && price < cost;
}

export const BELOW_COST = '¿Seguro? El precio queda por debajo del costo';

/** The fields saveProduct receives, cleaned; an edit carries the id and only what the editor changes. */
export function savedRecord(form: EditorForm, loaded: WithId<Product> | null): Record<string, unknown> {
  const image = form.image.trim();
  const fields = {
    barcode: normalBarcode(form.barcode),
    internalCode: form.internalCode.trim().toUpperCase(),
    name: form.name.trim(),
    category: form.category.trim(),
    brand: form.brand.trim(),
    image,
    expiry: form.expiry,
    imageTried: image !== '' || form.imageTried,
    minStock: lenient(form.minStock),
    cost: lenient(form.cost),
    price: lenient(form.price),
  };
  // An edit merges only what the editor changes: the stock and the promotion
  // units as loaded may be stale by now (a sale on another device), and writing
  // them back would undo that sale's stock.
  if (loaded) return { id: loaded.id, ...fields };
  return { ...fields, stock: lenient(form.stock) };
}
