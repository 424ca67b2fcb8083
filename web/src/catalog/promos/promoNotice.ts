// Which product the promotion-units notice speaks of: the first whose
// promotion units ran out that this person has not set aside in this view.
import { money } from '../../session/format';

export interface EndedPromoProduct {
  id: string;
  name: string;
  price: number;
  regularPrice: number;
  promoEnded: boolean;
}

export interface PromoNotice<P> {
  product: P;
  /** Notices still to see, this one included. */
  count: number;
}

export function promoNotice<P extends EndedPromoProduct>(products: readonly P[], dismissed: ReadonlySet<string>): PromoNotice<P> | null {
  let first: P | null = null;
  let count = 0;
  for (const p of products) {
    if (!p.promoEnded || dismissed.has(p.id)) continue;
    first ??= p;
    count++;
  }
  return first ? { product: first, count } : null;
}

/** What to do now: back to the regular price when there was one, else check the price. */
export function noticeAdvice(product: EndedPromoProduct): string {
  return product.regularPrice > 0
    ? `Seguís vendiendo a ${money(product.price)}; el precio normal era ${money(product.regularPrice)}. Si queda stock viejo, conviene volver al precio normal para no perder ganancia.`
    : 'Revisá el precio de venta antes de seguir vendiendo el stock que queda, para no perder margen.';
}
