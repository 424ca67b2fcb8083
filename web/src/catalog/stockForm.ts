// The stock movement dialog's arithmetic: the quantity an intake or write-off
// records, its checks in order, and the purchase amount shown and paid.
import { computePack, lenient, type PackPromoState } from './pricing';

export type StockKind = 'entrada' | 'baja';

export interface StockFormInput {
  kind: StockKind;
  product: { stock: number; cost: number } | null;
  qty: string;
  cost: string;
  pack: PackPromoState;
}

export function recordedQty(input: StockFormInput): number {
  if (input.kind === 'baja') return lenient(input.qty);
  return computePack(input.pack, input.qty, input.cost, 0).qty;
}

export function stockFormError(input: StockFormInput): string {
  if (!input.product) return 'Elegí un producto';
  const qty = recordedQty(input);
  if (!(qty > 0)) {
    return input.kind === 'entrada' && input.pack.packOn
      ? 'Completá el costo del bulto y las unidades que trae'
      : 'Ingresá una cantidad válida';
  }
  if (input.kind === 'baja' && qty > input.product.stock) return `Solo hay ${input.product.stock} en stock`;
  return '';
}

/** Purchase amount to a whole peso: the packs bought, or quantity × unit cost. */
export function purchaseAmount(input: StockFormInput): number {
  if (input.pack.packOn) return Math.round(lenient(input.pack.total) * Math.max(1, lenient(input.pack.bultos)));
  const typed = lenient(input.cost);
  const unit = typed !== 0 ? typed : (input.product?.cost ?? 0);
  return Math.round(lenient(input.qty) * unit);
}
