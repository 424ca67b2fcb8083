// The product editor's form: what a product looks like as typed, the checks a
// save runs in order, and the record handed to saveProduct.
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
    stock: String(product.stock),
    minStock: String(product.minStock),
    expiry: product.expiry,
    cost: String(product.cost),
    price: String(product.price),
    imageTried: product.imageTried,
  };
}

type Coded = Pick<WithId<Product>, 'id' | 'barcode' | 'internalCode'>;

/** The first failing check's message, or '' when the form can be saved. */
export function editorError(form: EditorForm, products: readonly Coded[], editingId: string | null): string {
  if (form.name.trim() === '') return 'Ingresá el nombre';
  const barcode = form.barcode.trim();
  if (barcode === '') return 'Ingresá el código de barras o generá un código interno';
  const others = products.filter((p) => p.id !== editingId);
  if (others.some((p) => p.barcode === barcode)) return 'Ya existe un producto con ese código de barras';
  const internal = form.internalCode.trim().toUpperCase();
  if (internal !== '' && others.some((p) => String(p.internalCode ?? '').toUpperCase() === internal)) {
    return 'Ya hay otro producto con ese código interno';
  }
  if (!(lenient(form.price) > 0)) return 'Ingresá el costo y un precio de venta';
  return '';
}

/** The fields saveProduct receives, cleaned; an edit carries the id and only what the editor changes. */
export function savedRecord(form: EditorForm, loaded: WithId<Product> | null): Record<string, unknown> {
  const image = form.image.trim();
  const num = (text: string) => {
    const n = Number(text);
    return Number.isFinite(n) && text.trim() !== '' ? n : 0;
  };
  const fields = {
    barcode: form.barcode.trim(),
    internalCode: form.internalCode.trim().toUpperCase(),
    name: form.name.trim(),
    category: form.category.trim(),
    brand: form.brand.trim(),
    image,
    expiry: form.expiry,
    imageTried: image !== '' || form.imageTried,
    minStock: num(form.minStock),
    cost: lenient(form.cost),
    price: lenient(form.price),
  };
  // An edit merges only what the editor changes: the stock and the promotion
  // units as loaded may be stale by now (a sale on another device), and writing
  // them back would undo that sale's stock.
  if (loaded) return { id: loaded.id, ...fields };
  return { ...fields, stock: num(form.stock) };
}
