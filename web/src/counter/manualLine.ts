// A line for something without a code ("Producto sin código"): no components, so
// no stock check and no stock taken.
import { newId } from '../data/newId';
import type { CartLine } from './cart';
import { typedNumber } from './typedNumber';

export interface ManualFields {
  description: string;
  price: string;
  qty: string;
  cost: string;
}

export const MANUAL_START: ManualFields = { description: '', price: '', qty: '1', cost: '' };

/** The line can be added: a price above 0 and at least one whole unit. */
export function manualLineValid(fields: ManualFields): boolean {
  return typedNumber(fields.price) > 0 && Math.floor(typedNumber(fields.qty)) >= 1;
}

export function manualLine(fields: ManualFields, id: string = newId()): CartLine {
  return {
    key: `m-${id}`,
    kind: 'manual',
    refId: null,
    name: fields.description.trim() || 'Varios',
    price: typedNumber(fields.price),
    cost: Math.max(0, typedNumber(fields.cost)),
    components: [],
    qty: Math.floor(typedNumber(fields.qty)),
  };
}
