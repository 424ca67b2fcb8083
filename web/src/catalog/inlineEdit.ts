// What an in-place correction of a products table cell does with what was typed.
import { BELOW_COST, priceBelowCost } from './editorForm';
import { readAmount } from '../session/records/amount';
import { NUMBER_RULES, numberError, TEXT_RULES, textError } from '../session/records/limits';

export type InlineField = 'name' | 'category' | 'cost' | 'price';

export type InlineOutcome =
  /** Nothing to save: unchanged, or emptied where empty means "leave it". */
  | { kind: 'keep' }
  | { kind: 'save'; value: string | number }
  /** The value cannot be saved: the message shows under the cell, which stays open. */
  | { kind: 'error'; message: string }
  /** Saved only when confirmed (committed once more with the same text). */
  | { kind: 'ask'; message: string; value: number };

function numberOutcome(field: 'cost' | 'price', typed: string, product: { cost: number; price: number }): InlineOutcome {
  if (typed.trim() === '' && field === 'price') return { kind: 'keep' }; // an emptied price changes nothing
  const read = readAmount(typed);
  if (!read.ok) return { kind: 'error', message: read.message };
  const value = read.value;
  const message = numberError(field === 'price' ? NUMBER_RULES.price : NUMBER_RULES.cost, value);
  if (message) return { kind: 'error', message };
  if (value === product[field]) return { kind: 'keep' };
  const [cost, price] = field === 'price' ? [product.cost, value] : [value, product.price];
  return priceBelowCost(cost, price) ? { kind: 'ask', message: BELOW_COST, value } : { kind: 'save', value };
}

/** The outcome of committing a typed text in a cell of the product. */
export function inlineOutcome(field: InlineField, old: string | number, typed: string, product: { cost: number; price: number }): InlineOutcome {
  if (field === 'cost' || field === 'price') return numberOutcome(field, typed, product);
  const next = typed.trim();
  if (next === String(old)) return { kind: 'keep' };
  if (field === 'name' && next === '') return { kind: 'keep' }; // a product always has a name
  const message = textError(field === 'name' ? TEXT_RULES.name : TEXT_RULES.category, next);
  return message ? { kind: 'error', message } : { kind: 'save', value: next };
}
