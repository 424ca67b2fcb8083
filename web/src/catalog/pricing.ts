// The pricing rules every screen shares: a price from a margin on cost, the
// margin of a price, what a closed pack and a purchase promotion turn into at
// an intake, and the shop's own internal codes. Money rules run on exact
// decimals (session/records/exact.ts), never on binary floating point.
import { amountOf } from '../session/records/amount';
import { minus, percentOf, roundHalfUp, toNumber, withPercent } from '../session/records/exact';

/** Text typed into a form, read by the shop's one reader; empty or unreadable counts as 0 (the field's echo says why). */
export function lenient(value: string | number | null | undefined): number {
  return amountOf(value, { percent: true });
}

/** cost × (1 + percent / 100), to the nearest whole peso, halves upward; exact, so 100 at +2,5% is 103. */
export function priceFromMargin(cost: number | string, percent: number | string): number {
  return roundHalfUp(withPercent(lenient(cost), lenient(percent)));
}

/** (price − cost) / cost × 100 when the cost is above 0, else 0. */
export function marginOnCost(cost: number | string, price: number | string): number {
  const c = lenient(cost);
  return c > 0 ? toNumber(percentOf(minus(lenient(price), c), c)) : 0;
}

/** The margin on cost as shown: a whole percent, halves upward (2000 → 2290 is 15%, not 14%). */
export function wholeMargin(cost: number | string, price: number | string): number {
  const c = lenient(cost);
  return c > 0 ? roundHalfUp(percentOf(minus(lenient(price), c), c)) : 0;
}

/** The state of the pack panel and the purchase promotion panel, as typed. */
export interface PackPromoState {
  packOn: boolean;
  total: string;
  units: string;
  bultos: string;
  margin: string;
  promoOn: boolean;
  promoQty: string;
  promoPrice: string;
}

export const initialPackPromo: PackPromoState = {
  packOn: false,
  total: '',
  units: '',
  bultos: '1',
  margin: '',
  promoOn: false,
  promoQty: '',
  promoPrice: '',
};

export interface PackComputation {
  qty: number;
  cost: number;
  newPrice: number;
  pack: { total: number; units: number; bultos: number } | null;
  promo: { qty: number; price: number } | null;
}

/** Unit cost of one closed pack: total ÷ units when both are above 0. */
export function packUnitCost(state: Pick<PackPromoState, 'total' | 'units'>): number {
  const total = lenient(state.total);
  const units = lenient(state.units);
  return total > 0 && units > 0 ? total / units : 0;
}

/** Units entering stock from the pack panel: units × bultos (at least one). */
export function packStockUnits(state: Pick<PackPromoState, 'units' | 'bultos'>): number {
  return Math.floor(lenient(state.units) * Math.max(1, lenient(state.bultos)));
}

/** What an intake records, from the panels and the typed quantity and cost. */
export function computePack(
  state: PackPromoState,
  typedQty: number | string,
  typedCost: number | string,
  price: number,
): PackComputation {
  const unit = state.packOn ? packUnitCost(state) : 0;
  const qty = state.packOn ? packStockUnits(state) : Math.floor(lenient(typedQty));
  const cost = state.packOn ? unit : lenient(typedCost);
  const margin = lenient(state.margin);
  const newPrice = state.packOn && unit > 0 && margin > 0 ? priceFromMargin(unit, margin) : price;
  const typedPromo = Math.floor(lenient(state.promoQty));
  const promoUnits = state.promoOn ? Math.min(qty, typedPromo > 0 ? typedPromo : qty) : 0;
  return {
    qty,
    cost,
    newPrice,
    pack:
      state.packOn && unit > 0
        ? { total: lenient(state.total), units: lenient(state.units), bultos: Math.max(1, lenient(state.bultos)) }
        : null,
    promo: promoUnits > 0 ? { qty: promoUnits, price: lenient(state.promoPrice) } : null,
  };
}

interface Coded {
  internalCode?: string;
  barcode?: string;
}

/**
 * "K" and the next number after the largest K-code in use, at least four
 * digits. A product's barcode and its internal code both count: the counter
 * finds a product by either, so a code taken by one of them is taken.
 */
export function nextInternalCode(products: readonly Coded[]): string {
  let largest = 0;
  for (const product of products) {
    for (const code of [product.internalCode, product.barcode]) {
      const m = /^K(\d{3,})$/.exec(String(code ?? '').trim().toUpperCase());
      if (m) largest = Math.max(largest, Number(m[1]));
    }
  }
  return 'K' + String(largest + 1).padStart(4, '0');
}
