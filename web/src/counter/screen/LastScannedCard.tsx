// "Último escaneado": the last product added, with its stock once this sale is
// sold. A product shown without a picture gets one looked up by its barcode.
import { ProductPicture } from '../../catalog/ProductPicture';
import { useAutoPhoto } from '../../catalog/useAutoPhoto';
import { money, qtyText } from '../../session/format';
import type { Product, WithId } from '../../session/records/types';
import type { Cart } from '../cart';
import { lastScanned } from '../lastScanned';

const PICTURE_PX = 132;
/** A smaller picture on a phone leaves the cart and the total in view. */
const PHONE_PICTURE_PX = 64;

export function LastScannedCard({ product, cart, wide }: { product: WithId<Product>; cart: Cart; wide: boolean }) {
  useAutoPhoto(product);
  const view = lastScanned(product, cart);
  return (
    <section aria-label="Último escaneado" className="flex gap-3 rounded-xl border border-border bg-surface p-3 lg:gap-4 lg:p-4">
      <ProductPicture product={product} size={wide ? PICTURE_PX : PHONE_PICTURE_PX} />
      <div className="flex min-w-0 flex-col gap-1">
        <p className="text-xs font-semibold uppercase text-fg-muted">{view.caption}</p>
        <p className="truncate text-lg font-bold">{product.name}</p>
        <p className="text-2xl font-extrabold lg:text-3xl">{money(product.price)}</p>
        <p className="text-sm">Stock {qtyText(view.stockLeft)}</p>
        {view.promoLeft !== null && (
          <span className="self-start rounded-full bg-warn-soft px-2 py-0.5 text-xs font-semibold text-warn-text">
            Quedan {qtyText(view.promoLeft)} en promo
          </span>
        )}
      </div>
    </section>
  );
}
