// A stored combo read leniently (records come from many devices and builds),
// and whether the counters offer it now.
import { isJsonObject } from '../../data/json';
import { localDay } from '../../session/records/clock';
import { toNumber, toText } from '../../session/records/num';
import type { Promo } from '../../session/records/types';
import { isExpired } from '../expiry';

export interface ComboComponent {
  productId: string;
  qty: number;
}

export interface Combo {
  id: string;
  name: string;
  list: number;
  price: number;
  cost: number;
  /** The last day it is offered (the expiry of the product it clears), or '' for no end. */
  validUntil: string;
  components: ComboComponent[];
  active: boolean;
}

const DAY = /^\d{4}-\d{2}-\d{2}$/;

/**
 * A component of fewer than one unit counts as one: a combo that took nothing
 * from stock would sell what it never lowers.
 */
function component(v: unknown): ComboComponent | null {
  if (!isJsonObject(v)) return null;
  const productId = toText(v.productId);
  return productId === '' ? null : { productId, qty: Math.max(1, toNumber(v.qty)) };
}

/** A combo as the store holds it: any field may be missing or of another type. */
export type StoredCombo = { id: string } & Partial<Record<keyof Promo, unknown>>;

export function readCombo(record: StoredCombo): Combo {
  const components = Array.isArray(record.components) ? record.components.map(component) : [];
  const validUntil = toText(record.validUntil);
  return {
    id: record.id,
    name: toText(record.name) || 'Combo',
    list: toNumber(record.list),
    price: toNumber(record.price),
    cost: toNumber(record.cost),
    validUntil: DAY.test(validUntil) ? validUntil : '',
    components: components.filter((c): c is ComboComponent => c !== null),
    active: record.active !== false,
  };
}

/** What the counters need of a component's product. */
export interface ComboProduct {
  name: string;
  stock: number;
  expiry: string;
  price: number;
}

/** Why a combo is not offered now, or null when it is. */
export type ComboHold =
  | { kind: 'paused' }
  | { kind: 'ended' }
  | { kind: 'empty' }
  | { kind: 'missing' }
  | { kind: 'short'; name: string }
  | { kind: 'expired'; name: string };

/**
 * Offered while active, up to its last day (even if its products come back in
 * stock later), and while every component's product exists, has the units one
 * combo takes and has not expired.
 */
export function comboHold(
  combo: Combo,
  product: (id: string) => ComboProduct | undefined,
  now: Date = new Date(),
): ComboHold | null {
  if (!combo.active) return { kind: 'paused' };
  if (combo.validUntil !== '' && combo.validUntil < localDay(now)) return { kind: 'ended' };
  if (combo.components.length === 0) return { kind: 'empty' };
  for (const c of combo.components) {
    const p = product(c.productId);
    if (!p) return { kind: 'missing' };
    if (p.stock < c.qty) return { kind: 'short', name: p.name };
    if (isExpired(p, now)) return { kind: 'expired', name: p.name };
  }
  return null;
}

/**
 * The combos the counters offer, in stored order. Their struck-through price
 * is what the products cost apart today, not when the combo was made: a price
 * change since then would show a discount that is not there.
 */
export function offeredCombos(
  records: readonly StoredCombo[],
  product: (id: string) => ComboProduct | undefined,
  now: Date = new Date(),
): Combo[] {
  return records
    .map(readCombo)
    .filter((combo) => comboHold(combo, product, now) === null)
    .map((combo) => ({ ...combo, list: combo.components.reduce((sum, c) => sum + c.qty * (product(c.productId)?.price ?? 0), 0) }));
}
