// A line for something without a code ("Producto sin código"): no components, so
// no stock check and no stock taken. Sold by the unit or by weight (1,5 kg).
import { newId } from '../data/newId';
import { NUMBER_RULES, numberError, TEXT_RULES, textError } from '../session/records/limits';
import { roundQty } from '../session/records/num';
import type { CartLine } from './cart';
import { typedNumber } from './typedNumber';

export interface ManualFields {
  description: string;
  price: string;
  qty: string;
  cost: string;
}

export const MANUAL_START: ManualFields = { description: '', price: '', qty: '1', cost: '' };

/** Each field's message, '' when it is fine. */
export function manualLineErrors(fields: ManualFields): Record<keyof ManualFields, string> {
  return {
    description: textError(TEXT_RULES.description, fields.description.trim()),
    price: numberError(NUMBER_RULES.price, typedNumber(fields.price)),
    qty: numberError(NUMBER_RULES.lineQty, typedNumber(fields.qty)),
    cost: numberError(NUMBER_RULES.cost, typedNumber(fields.cost)),
  };
}

/** The line can be added: a price above 0, a quantity above 0, everything within its range. */
export function manualLineValid(fields: ManualFields): boolean {
  return Object.values(manualLineErrors(fields)).every((m) => m === '');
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
    qty: roundQty(typedNumber(fields.qty)),
  };
}
