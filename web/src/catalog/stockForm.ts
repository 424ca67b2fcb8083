// The stock movement dialog's arithmetic: the quantity an intake or write-off
// records, its checks in order, and the purchase amount shown and paid.
import { qtyText } from '../session/format';
import { amountProblem } from '../session/records/amount';
import { roundHalfUp, times } from '../session/records/exact';
import { NUMBER_RULES, numberError, TEXT_RULES, textError } from '../session/records/limits';
import { computePack, lenient, type PackPromoState } from './pricing';

export type StockKind = 'entrada' | 'baja';

export interface StockFormInput {
  kind: StockKind;
  product: { stock: number; cost: number } | null;
  qty: string;
  cost: string;
  pack: PackPromoState;
  supplier?: string;
  note?: string;
  /** The lot's expiry day, or empty. */
  expiry?: string;
  /** Today's local day: a lot cannot have expired already. */
  today?: string;
}

export type StockField = 'product' | 'qty' | 'cost' | 'supplier' | 'note' | 'expiry';

export interface StockProblem {
  field: StockField;
  message: string;
}

export function recordedQty(input: StockFormInput): number {
  if (input.kind === 'baja') return lenient(input.qty);
  return computePack(input.pack, input.qty, input.cost, 0).qty;
}

/** The first failing check with the field it belongs to, or null. */
export function stockFormProblem(input: StockFormInput): StockProblem | null {
  if (!input.product) return { field: 'product', message: 'Elegí un producto' };
  const packed = input.kind === 'entrada' && input.pack.packOn;
  const unreadable: [StockField, string][] = [
    ['qty', packed ? '' : amountProblem(input.qty, { what: 'una cantidad' })],
    ['cost', input.kind === 'entrada' && !packed ? amountProblem(input.cost) : ''],
  ];
  const first = unreadable.find(([, message]) => message !== '');
  if (first) return { field: first[0], message: first[1] };
  const qty = recordedQty(input);
  if (!(qty > 0)) {
    // With the pack panel the quantity comes from its fields, which the message names.
    return packed
      ? { field: 'qty', message: 'Completá el costo del bulto y las unidades que trae' }
      : { field: 'qty', message: 'Ingresá una cantidad válida' };
  }
  const qtyMessage = numberError(input.kind === 'baja' ? NUMBER_RULES.fractionQty : NUMBER_RULES.wholeQty, qty);
  if (qtyMessage) return { field: 'qty', message: qtyMessage };
  if (input.kind === 'baja' && qty > input.product.stock) {
    return { field: 'qty', message: `Solo hay ${qtyText(input.product.stock)} en stock` };
  }
  const checks: [StockField, string][] = [
    ['cost', input.kind === 'entrada' ? numberError(NUMBER_RULES.cost, lenient(input.cost)) : ''],
    ['supplier', textError(TEXT_RULES.supplier, (input.supplier ?? '').trim())],
    ['note', textError(TEXT_RULES.note, (input.note ?? '').trim())],
    [
      'expiry',
      input.expiry && input.today && input.expiry < input.today ? 'El vencimiento del lote no puede ser anterior a hoy' : '',
    ],
  ];
  const failed = checks.find(([, message]) => message !== '');
  return failed ? { field: failed[0], message: failed[1] } : null;
}

/** The message of the first failing check, or ''. */
export function stockFormError(input: StockFormInput): string {
  return stockFormProblem(input)?.message ?? '';
}

/** Purchase amount to a whole peso: the packs bought, or quantity × unit cost. */
export function purchaseAmount(input: StockFormInput): number {
  if (input.pack.packOn) return roundHalfUp(times(lenient(input.pack.total), Math.max(1, lenient(input.pack.bultos))));
  const typed = lenient(input.cost);
  const unit = typed !== 0 ? typed : (input.product?.cost ?? 0);
  return roundHalfUp(times(lenient(input.qty), unit));
}
