// "Catálogo para compartir": the order data (administrators), the address at
// which phones in the shop open the live price list, the price list as a
// WhatsApp text by category, and three ready posts for social networks.
import { useEffect, useMemo, useState } from 'react';
import type { Product, WithId } from '../../session/records/types';
import { useLocalDay } from '../../session/useLocalDay';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { CopyButton } from './CopyButton';
import { catalogAddresses, readInfo } from './inShopAddress';
import { feeOf } from './orderRules';
import { OrderSettings } from './OrderSettings';
import { shareText } from './share';
import { categoriesOf, priceListText, shownProducts, socialTexts, type ShopTexts } from './shareTexts';

export function ShareTab() {
  const { data, isAdmin } = useSession();
  const today = useLocalDay();
  const shown = useMemo(() => shownProducts(data.products, today), [data.products, today]);
  const shop: ShopTexts = {
    shopName: String(data.settings.shopName ?? ''),
    deliveryFee: feeOf(data.settings.deliveryFee),
    deliveryZone: String(data.settings.deliveryZone ?? ''),
  };
  return (
    <div className="flex flex-col gap-4">
      {isAdmin && <OrderSettings />}
      <InShopAddress />
      <PriceList shown={shown} shop={shop} today={today} />
      <SocialTexts texts={socialTexts(shown, shop)} />
    </div>
  );
}

const cardClass = 'rounded-lg border border-border bg-surface p-4';

function InShopAddress() {
  const [addresses, setAddresses] = useState<string[]>([]);
  useEffect(() => {
    let live = true;
    fetch('/api/info', { cache: 'no-store' })
      .then((r) => (r.ok ? r.json() : null))
      .then((body) => live && body && setAddresses(catalogAddresses(readInfo(body), location.port)))
      .catch(() => {});
    return () => {
      live = false;
    };
  }, []);
  return (
    <section aria-labelledby="in-shop" className={cardClass}>
      <h2 id="in-shop" className="mb-1 font-bold">
        Catálogo en pantalla (dentro del local)
      </h2>
      <p className="mb-2 text-sm">Cualquier celular conectado al Wi-Fi del local puede ver la lista de precios actualizada en esta dirección:</p>
      {addresses.length === 0 ? (
        <p className="text-fg-muted">Buscando la dirección de la PC…</p>
      ) : (
        <ul aria-label="Direcciones del catálogo" className="flex flex-col gap-2">
          {addresses.map((a) => (
            <li key={a} className="flex flex-wrap items-center gap-2">
              <code className="rounded bg-surface-3 px-2 py-1 font-semibold wrap-anywhere">{a}</code>
              <CopyButton text={a} />
            </li>
          ))}
        </ul>
      )}
      <p className="mt-2 text-sm text-fg-muted">
        Esta dirección funciona solo dentro del Wi-Fi del local (sirve para mostrarla en el mostrador o para tus repartidores). Para los clientes que están en su casa, usá la lista de precios de abajo.
      </p>
    </section>
  );
}

interface PriceListProps {
  shown: readonly WithId<Product>[];
  shop: ShopTexts;
  today: string;
}

function PriceList({ shown, shop, today }: PriceListProps) {
  const categories = useMemo(() => categoriesOf(shown), [shown]);
  // Left out by a press; a category that appears later is included.
  const [excluded, setExcluded] = useState<ReadonlySet<string>>(new Set());
  const included = categories.filter((c) => !excluded.has(c));
  const text = priceListText(shown, included, shop, today);
  const toggle = (c: string) =>
    setExcluded((prev) => {
      const next = new Set(prev);
      if (next.has(c)) next.delete(c);
      else next.add(c);
      return next;
    });
  return (
    <section aria-labelledby="price-list" className={cardClass}>
      <h2 id="price-list" className="mb-1 font-bold">
        Lista de precios para WhatsApp
      </h2>
      <p className="mb-2 text-sm">Se arma sola con los productos que tenés en stock. Elegí qué rubros incluir:</p>
      <div role="group" aria-label="Rubros de la lista" className="mb-3 flex flex-wrap gap-1">
        {categories.map((c) => (
          <button
            key={c}
            type="button"
            aria-pressed={!excluded.has(c)}
            onClick={() => toggle(c)}
            className={cn(
              'min-h-(--touch) rounded-full border px-3 text-sm font-semibold',
              excluded.has(c) ? 'border-border bg-surface text-fg-muted' : 'border-accent bg-accent text-on-color',
            )}
          >
            {c}
          </button>
        ))}
      </div>
      <pre aria-label="Texto de la lista de precios" className="mb-3 max-h-72 overflow-y-auto rounded-md bg-surface-3 p-3 font-sans text-sm whitespace-pre-wrap">
        {text}
      </pre>
      <div className="flex flex-wrap gap-2">
        <Button variant="success" onClick={() => void shareText(text)}>
          Compartir por WhatsApp
        </Button>
        <CopyButton text={text} label="Copiar texto" />
      </div>
    </section>
  );
}

function SocialTexts({ texts }: { texts: string[] }) {
  return (
    <section aria-labelledby="social" className={cardClass}>
      <h2 id="social" className="mb-1 font-bold">
        Textos para Facebook e Instagram
      </h2>
      <p className="mb-2 text-sm">Armados con lo que más stock tenés, para publicar y mover la mercadería parada.</p>
      <ul aria-label="Textos para redes" className="grid gap-3 md:grid-cols-3">
        {texts.map((t, k) => (
          <li key={k} className="flex flex-col gap-2 rounded-md border border-border p-3">
            <pre className="flex-1 font-sans text-sm whitespace-pre-wrap">{t}</pre>
            <div className="flex gap-2">
              <CopyButton text={t} />
              <Button variant="ghost" size="small" onClick={() => void shareText(t)}>
                Compartir
              </Button>
            </div>
          </li>
        ))}
      </ul>
    </section>
  );
}
