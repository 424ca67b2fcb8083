// The price of a combo: what its products cost apart, the floor that keeps the
// shop's minimum margin, and the discount a person asks for. Exact decimals
// throughout: a floor of 990 must never become 1000, nor a 10% room become 9%.
import { ceilTo, compare, floorTo, minus, percentOf, roundHalfUp, sum, toNumber, withPercent } from '../../session/records/exact';
import { wholeMargin } from '../pricing';

/** What the price needs of each product. */
export interface PricedProduct {
  price: number;
  cost: number;
}

export interface ComboFigures {
  /** The products' prices added up: the price when bought apart. */
  list: number;
  cost: number;
  /** The lowest price that keeps the minimum margin, up to the next ten. */
  floor: number;
  price: number;
  profit: number;
  /** The discount the price really gives, a whole percent. */
  realDiscount: number;
  /** The margin on cost of the price, a whole percent. */
  margin: number;
  /** The largest whole discount that keeps the floor; 0 when there is no room. */
  maxDiscount: number;
}

const TENS = 10;

/** (1 − price ÷ list) × 100 to a whole percent, halves upward; 0 without a list price. */
export function discountPercent(list: number, price: number): number {
  return list > 0 ? roundHalfUp(percentOf(minus(list, price), list)) : 0;
}

export function comboFigures(products: readonly PricedProduct[], discount: number, minMargin: number): ComboFigures {
  const list = sum(products.map((p) => p.price));
  const cost = sum(products.map((p) => p.cost));
  const floor = ceilTo(withPercent(cost, minMargin), TENS);
  const discounted = ceilTo(withPercent(list, -discount), TENS);
  const listNumber = toNumber(list);
  const price = Math.min(listNumber, Math.max(floor, discounted));
  const costNumber = toNumber(cost);
  return {
    list: listNumber,
    cost: costNumber,
    floor,
    price,
    profit: toNumber(minus(price, cost)),
    realDiscount: discountPercent(listNumber, price),
    margin: wholeMargin(costNumber, price),
    maxDiscount: listNumber <= 0 || compare(floor, list) >= 0 ? 0 : Math.max(0, floorTo(percentOf(minus(list, floor), list))),
  };
}

/** A suggestion card's figures: its own discount, held to the room the minimum margin leaves. */
export function cardFigures(
  products: readonly PricedProduct[],
  wanted: number,
  minMargin: number,
): ComboFigures & { discount: number } {
  const { maxDiscount } = comboFigures(products, 0, minMargin);
  const discount = Math.max(0, Math.min(wanted, maxDiscount));
  return { ...comboFigures(products, discount, minMargin), discount };
}
