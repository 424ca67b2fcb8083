// The "Último escaneado" card: the product's stock and promotion units as they
// will be once the units in the cart are sold.
import { qtyText } from '../session/format';
import { roundQty } from '../session/records/num';
import { productKey, type Cart } from './cart';
import type { CounterProduct } from './counterProduct';

export interface LastScanned {
  caption: string;
  /** Units of the product's own line. */
  inCart: number;
  stockLeft: number;
  /** Promotion units left, or null when the product has none. */
  promoLeft: number | null;
}

export function lastScanned(product: CounterProduct, cart: Cart): LastScanned {
  const inCart = cart.find((l) => l.key === productKey(product.id))?.qty ?? 0;
  const promo = product.promoQty ?? 0;
  return {
    caption: inCart > 1 ? `Último escaneado · ${qtyText(inCart)} en el ticket` : 'Último escaneado',
    inCart,
    stockLeft: Math.max(0, roundQty(product.stock - inCart)),
    promoLeft: promo > 0 ? Math.max(0, roundQty(promo - inCart)) : null,
  };
}
