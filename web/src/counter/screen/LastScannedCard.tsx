// "Último escaneado": the last product added, with its stock once this sale is sold.
import { ImageOff } from 'lucide';
import { money } from '../../session/format';
import { Icon } from '../../session/ui/Icon';
import type { Cart } from '../cart';
import type { CounterProduct } from '../counterProduct';
import { lastScanned } from '../lastScanned';

const PICTURE_PX = 132;

export function LastScannedCard({ product, cart }: { product: CounterProduct & { image?: string }; cart: Cart }) {
  const view = lastScanned(product, cart);
  return (
    <section aria-label="Último escaneado" className="flex gap-4 rounded-xl border border-border bg-surface p-4">
      <div
        className="flex shrink-0 items-center justify-center overflow-hidden rounded-lg bg-surface-2 text-fg-muted"
        style={{ width: PICTURE_PX, height: PICTURE_PX }}
      >
        {product.image ? (
          <img src={product.image} alt="" width={PICTURE_PX} height={PICTURE_PX} className="size-full object-cover" />
        ) : (
          <Icon icon={ImageOff} size={40} strokeWidth={1.5} />
        )}
      </div>
      <div className="flex min-w-0 flex-col gap-1">
        <p className="text-xs font-semibold uppercase text-fg-muted">{view.caption}</p>
        <p className="truncate text-lg font-bold">{product.name}</p>
        <p className="text-3xl font-extrabold">{money(product.price)}</p>
        <p className="text-sm">Stock {view.stockLeft}</p>
        {view.promoLeft !== null && (
          <span className="self-start rounded-full bg-warn-soft px-2 py-0.5 text-xs font-semibold text-warn-text">
            Quedan {view.promoLeft} en promo
          </span>
        )}
      </div>
    </section>
  );
}
