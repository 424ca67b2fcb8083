// The bulk price rule: which products a rise covers, their new cost, price and
// regular price, and the change-log label. Money runs on exact decimals, so a
// price of 110 raised 15% is 126.5 and rounds to 127, never 126.
import type { Product, WithId } from '../../session/records/types';
import { readAmount } from '../../session/records/amount';
import { roundHalfUp, withPercent } from '../../session/records/exact';

export type PriceScope = 'categoria' | 'marca' | 'todos';
export type PriceMode = 'ambos' | 'costo' | 'venta';

export const ROUNDING_STEPS = [
  { value: 1, label: 'Sin redondeo' },
  { value: 10, label: 'A $10' },
  { value: 50, label: 'A $50' },
  { value: 100, label: 'A $100' },
] as const;

export const QUICK_PERCENTS = [5, 8, 10, 15, 20] as const;

/** The percentage typed, or the message that refuses it; null while it says nothing yet (empty, 0). */
export function readPercent(text: string): { percent: number } | { error: string } | null {
  const typed = text.trim();
  if (typed === '' || typed === '-' || typed === '+') return null;
  const read = readAmount(typed, { percent: true });
  if (!read.ok) return { error: 'Escribí el porcentaje con números, por ejemplo 8 o -5' };
  const n = read.value;
  if (n <= -100) return { error: 'Una baja tiene que ser menor al 100%' };
  if (n > 1000) return { error: 'El aumento no puede pasar del 1000%' };
  if (n === 0) return null;
  return { percent: n };
}

/** v × (1 + percent ÷ 100) to the nearest multiple of step, halves upward, never below 0. */
export function roundedPrice(value: number, percent: number, step: number): number {
  return Math.max(0, roundHalfUp(withPercent(value, percent), step));
}

export interface PriceRow {
  id: string;
  cost: number;
  price: number;
  /** Set only while a purchase promotion keeps the regular price apart. */
  regularPrice: number | null;
}

type Priced = Pick<WithId<Product>, 'id' | 'cost' | 'price' | 'regularPrice'>;

export function newPrices(product: Priced, percent: number, mode: PriceMode, step: number): PriceRow {
  const cost = mode === 'venta' ? product.cost : roundHalfUp(withPercent(product.cost, percent), 0.01);
  let price = product.price;
  if (mode !== 'costo') {
    const raised = roundedPrice(product.price, percent, step);
    // A steep cut rounding to 0 would give the goods away: the price stays.
    if (raised > 0) price = raised;
  }
  let regularPrice: number | null = null;
  if (mode !== 'costo' && product.regularPrice > 0) {
    const raised = roundedPrice(product.regularPrice, percent, step);
    regularPrice = raised > 0 ? raised : product.regularPrice;
  }
  return { id: product.id, cost, price, regularPrice };
}

type Scoped = Pick<Product, 'category' | 'brand'>;

/** The products a rise covers, in catalog order; none until a category or brand is chosen. */
export function productsInScope<P extends Scoped>(products: readonly P[], scope: PriceScope, choice: string): P[] {
  if (scope === 'todos') return [...products];
  if (!choice) return [];
  return products.filter((p) => (scope === 'categoria' ? p.category : p.brand) === choice);
}

/** The distinct non-empty categories or brands, in plain character order. */
export function scopeChoices(products: readonly Scoped[], scope: 'categoria' | 'marca'): string[] {
  const seen = new Set<string>();
  for (const p of products) {
    const value = scope === 'categoria' ? p.category : p.brand;
    if (value) seen.add(value);
  }
  return [...seen].sort();
}

/** "+8% (ambos) en Bebidas": a negative number carries its own sign. */
export function priceLabel(percent: number, mode: PriceMode, scope: PriceScope, choice: string): string {
  const where = scope === 'todos' ? 'todo el inventario' : choice;
  return `${percent > 0 ? '+' : ''}${percent}% (${mode}) en ${where}`;
}
