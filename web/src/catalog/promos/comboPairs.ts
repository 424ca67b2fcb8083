// The automatic suggestions of the promotions page: each product about to
// expire gets a partner to go out with, a well-stocked product of a similar
// price, preferably of another category, and not the same partner every time.
import { daysToExpiry } from '../expiry';

/** What the pairing needs of a product. */
export interface PairProduct {
  id: string;
  category: string;
  price: number;
  stock: number;
  expiry: string;
}

export interface ComboPair<P> {
  /** The product to move before it expires. */
  expiring: P;
  partner: P;
  /** Days until the expiring product's expiry day, 0 to 30. */
  days: number;
}

/** Expiring within this many days: a candidate; further away (or never): a possible partner. */
export const PAIR_WINDOW_DAYS = 30;
const MAX_CANDIDATES = 12;
const MIN_PARTNER_STOCK = 3;
/** Stock counts up to this many units. */
const STOCK_CAP = 30;

/** How well P goes with E, given how many times P was already proposed. */
export function pairScore(partner: PairProduct, expiring: PairProduct, uses: number): number {
  return (
    Math.min(partner.stock, STOCK_CAP) / STOCK_CAP +
    (partner.category !== expiring.category ? 1 : 0) -
    0.4 * Math.abs(Math.log(partner.price / expiring.price)) -
    0.7 * uses
  );
}

/**
 * One pair per expiring product that has a partner, soonest to expire first.
 * Products priced 0 or less take part in no pair: a combo of them is
 * meaningless, and the price ratio of the score would divide by them.
 */
export function comboPairs<P extends PairProduct>(products: readonly P[], today: Date = new Date()): ComboPair<P>[] {
  const candidates: { product: P; days: number }[] = [];
  const pool: P[] = [];
  for (const product of products) {
    if (!(product.price > 0)) continue;
    const days = daysToExpiry(product, today);
    if (days !== null && days >= 0 && days <= PAIR_WINDOW_DAYS) {
      if (product.stock > 0) candidates.push({ product, days });
    } else if ((days === null || days > PAIR_WINDOW_DAYS) && product.stock >= MIN_PARTNER_STOCK) {
      pool.push(product);
    }
  }
  candidates.sort((a, b) => a.days - b.days); // stable: equal days keep the catalog's order

  const uses = new Map<string, number>();
  const pairs: ComboPair<P>[] = [];
  for (const { product: expiring, days } of candidates.slice(0, MAX_CANDIDATES)) {
    let best: P | null = null;
    let bestScore = -Infinity;
    for (const partner of pool) {
      if (partner.id === expiring.id) continue;
      const score = pairScore(partner, expiring, uses.get(partner.id) ?? 0);
      if (score > bestScore) {
        best = partner; // the first of equal scores wins: ties keep the pool's order
        bestScore = score;
      }
    }
    if (!best) continue;
    uses.set(best.id, (uses.get(best.id) ?? 0) + 1);
    pairs.push({ expiring, partner: best, days });
  }
  return pairs;
}
