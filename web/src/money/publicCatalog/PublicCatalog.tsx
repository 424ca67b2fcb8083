// The price list a customer's phone opens at "#catalogo": the shop's products
// in stock with their prices, a search, category chips, and a cart that
// becomes a WhatsApp message to the shop. It reads only the public catalog
// route: no name, shift or approval, and nothing else of the shop.
import { Minus, Plus, ShoppingBag } from 'lucide';
import { memo, startTransition, useCallback, useDeferredValue, useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { ProductPicture } from '../../catalog/ProductPicture';
import { money, qtyText } from '../../session/format';
import { APP_NAME, TAGLINE, windowTitle } from '../../session/shell/appText';
import { Button, buttonClass, IconButton } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { Dialog } from '../../session/ui/Dialog';
import { inputClass } from '../../session/ui/Field';
import { Icon } from '../../session/ui/Icon';
import { ShopLogo } from '../../session/ui/ShopLogo';
import { zoneText } from '../orders/shareTexts';
import { categoryChips, visibleProducts, type PublicProduct, type PublicShop } from './catalogData';
import { CatalogFeed } from './catalogFeed';
import { addOne, cartLines, orderLink, orderMessage, removeAll, removeOne, subtotalOf, unitsOf, type Cart, type CartLine } from './cartRules';

// Cards are drawn a screenful first and then a page at a time as the list
// scrolls, so a slow phone draws only what it shows before it can be used.
const PAGE = 24;
const CARD_HEIGHT = 72;

/** How many cards fill the window: one column on a phone, two from 640 px (the grid's sm:grid-cols-2). */
function firstScreenful(): number {
  if (typeof window === 'undefined') return PAGE;
  const rows = Math.ceil(window.innerHeight / CARD_HEIGHT);
  return Math.max(8, rows * (window.innerWidth >= 640 ? 2 : 1));
}

export function PublicCatalog({ feed: given }: { feed?: CatalogFeed }) {
  const [feed] = useState(() => given ?? new CatalogFeed());
  useEffect(() => {
    feed.start();
    const back = () => {
      if (document.visibilityState === 'visible') feed.refresh();
    };
    document.addEventListener('visibilitychange', back);
    return () => {
      document.removeEventListener('visibilitychange', back);
      feed.stop();
    };
  }, [feed]);
  const data = useSyncExternalStore(feed.subscribe, feed.getSnapshot);
  const shopName = data?.shop.shopName ?? '';
  useEffect(() => {
    document.title = windowTitle(shopName);
  }, [shopName]);
  if (!data) return <p className="p-8 text-center text-fg-muted">Cargando el catálogo…</p>;
  return <CatalogView products={data.products} shop={data.shop} />;
}

function CatalogView({ products, shop }: { products: PublicProduct[]; shop: PublicShop }) {
  const [query, setQuery] = useState('');
  const search = useDeferredValue(query);
  const [category, setCategory] = useState<string | null>(null);
  const [cart, setCart] = useState<Cart>(() => new Map());
  const [sheetOpen, setSheetOpen] = useState(false);
  const byId = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const chips = useMemo(() => categoryChips(products), [products]);
  const chosen = category !== null && chips.includes(category) ? category : null;
  const cards = useMemo(() => visibleProducts(products, chosen, search), [products, chosen, search]);
  const lines = useMemo(() => cartLines(cart, byId), [cart, byId]);
  const add = useCallback((id: string) => setCart((c) => addOne(c, id)), []);
  const remove = useCallback((id: string) => setCart((c) => removeOne(c, id)), []);

  const [first] = useState(firstScreenful);
  // How far the list is drawn, for this search and category; a new search or
  // category starts again from the first screenful, a live price change does not.
  const filter = `${chosen ?? ''}\u0000${search}`;
  const [drawn, setDrawn] = useState({ filter, limit: first });
  const limit = drawn.filter === filter ? drawn.limit : first;
  // A page more, drawn where it does not hold up a tap or a letter typed meanwhile.
  const showMore = useCallback(() => startTransition(() => setDrawn({ filter, limit: limit + PAGE })), [filter, limit]);

  return (
    <div className="min-h-dvh bg-bg pb-24 text-fg">
      <header className="sticky top-0 z-10 border-b border-border bg-surface/95 px-4 pt-3 pb-2 backdrop-blur">
        <div className="mx-auto flex max-w-3xl flex-col gap-2">
          <div className="flex items-center gap-3">
            <ShopLogo name={shop.shopName} logo={shop.logo} size={38} />
            <div className="min-w-0">
              <h1 className="truncate text-lg font-bold">{shop.shopName.trim() || 'Lista de precios'}</h1>
              <p className="text-sm text-fg-muted">{`Lista de precios · ${products.length} productos`}</p>
            </div>
          </div>
          <input
            type="search"
            aria-label="Buscar un producto"
            placeholder="Buscar un producto"
            className={cn(inputClass, 'min-h-(--touch)')}
            value={query}
            onChange={(e) => setQuery(e.target.value)}
          />
          {chips.length > 0 && (
            <div role="group" aria-label="Rubros" className="-mx-1 flex gap-1 overflow-x-auto px-1 pb-1">
              <Chip pressed={chosen === null} onClick={() => setCategory(null)}>
                Todo
              </Chip>
              {chips.map((c) => (
                <Chip key={c} pressed={chosen === c} onClick={() => setCategory(chosen === c ? null : c)}>
                  {c}
                </Chip>
              ))}
            </div>
          )}
        </div>
      </header>
      <main className="mx-auto flex max-w-3xl flex-col gap-3 px-4 pt-3">
        {shop.deliveryFee > 0 && (
          <p className="rounded-md bg-surface-3 px-3 py-2 text-sm font-semibold">{`Envío a ${zoneText(shop.deliveryZone, 'domicilio')}: ${money(shop.deliveryFee)}`}</p>
        )}
        {cards.length === 0 ? (
          <p className="py-8 text-center text-fg-muted">No encontramos productos con esa búsqueda.</p>
        ) : (
          <ul aria-label="Productos" className="grid gap-2 sm:grid-cols-2">
            {cards.slice(0, limit).map((p) => (
              <ProductCard key={p.id} product={p} qty={cart.get(p.id) ?? 0} add={add} remove={remove} />
            ))}
          </ul>
        )}
        {cards.length > limit && <MoreWhenSeen key={limit} onSeen={showMore} />}
        <footer className="py-6 text-center text-sm text-fg-muted">
          <p>Los precios pueden cambiar sin aviso. Consultá disponibilidad al hacer el pedido.</p>
          <p className="mt-2">{`${APP_NAME} · ${TAGLINE}`}</p>
        </footer>
      </main>
      {lines.length > 0 && !sheetOpen && (
        <div className="fixed inset-x-0 bottom-0 z-10 border-t border-border bg-surface p-3">
          <button
            type="button"
            className={buttonClass('success', 'large', 'mx-auto flex w-full max-w-3xl justify-between')}
            onClick={() => setSheetOpen(true)}
          >
            <span className="inline-flex items-center gap-2">
              <Icon icon={ShoppingBag} size={22} />
              {`${qtyText(unitsOf(lines))} producto(s)`}
            </span>
            <span className="tabular-nums">{money(subtotalOf(lines))}</span>
          </button>
        </div>
      )}
      {sheetOpen && <CartSheet lines={lines} shop={shop} remove={(id) => setCart((c) => removeAll(c, id))} onClose={() => setSheetOpen(false)} />}
    </div>
  );
}

function Chip({ pressed, onClick, children }: { pressed: boolean; onClick: () => void; children: string }) {
  return (
    <button
      type="button"
      aria-pressed={pressed}
      onClick={onClick}
      className={cn(
        'min-h-(--touch) shrink-0 rounded-full border px-3 text-sm font-semibold whitespace-nowrap',
        pressed ? 'border-accent bg-accent text-on-color' : 'border-border bg-surface text-fg',
      )}
    >
      {children}
    </button>
  );
}

interface CardProps {
  product: PublicProduct;
  qty: number;
  add: (id: string) => void;
  remove: (id: string) => void;
}

// Drawn again only when its own product or quantity changes: a tap redraws one card, not the list.
const ProductCard = memo(function ProductCard({ product: p, qty, add, remove }: CardProps) {
  return (
    <li aria-label={p.name} className="flex items-center gap-3 rounded-lg border border-border bg-surface p-2">
      <ProductPicture product={p} size={56} />
      <div className="min-w-0 flex-1">
        <p className="font-semibold wrap-anywhere">{p.name}</p>
        <p className="font-bold tabular-nums text-accent-text">{money(p.price)}</p>
      </div>
      {qty === 0 ? (
        <Button size="small" onClick={() => add(p.id)}>
          Agregar
        </Button>
      ) : (
        <div className="flex items-center gap-1">
          <IconButton icon={Minus} label="Quitar uno" onClick={() => remove(p.id)} />
          <span className="min-w-8 text-center font-bold tabular-nums" aria-label={`${qty} en el pedido`}>
            {qty}
          </span>
          <IconButton icon={Plus} label="Agregar uno" variant="primary" onClick={() => add(p.id)} />
        </div>
      )}
    </li>
  );
});

/** Asks for more cards when the end of the drawn ones comes into view (drawn anew, so watched anew, after each page). */
function MoreWhenSeen({ onSeen }: { onSeen: () => void }) {
  const [el, setEl] = useState<HTMLDivElement | null>(null);
  useEffect(() => {
    if (!el) return;
    const seen = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && onSeen(), { rootMargin: '600px' });
    seen.observe(el);
    return () => seen.disconnect();
  }, [el, onSeen]);
  return <div ref={setEl} className="h-8" aria-hidden="true" />;
}

function CartSheet({ lines, shop, remove, onClose }: { lines: CartLine[]; shop: PublicShop; remove: (id: string) => void; onClose: () => void }) {
  const subtotal = subtotalOf(lines);
  const link = (delivery: boolean) => orderLink(shop.shopPhone, orderMessage(lines, shop, delivery));
  return (
    <Dialog
      title="Tu pedido"
      onClose={onClose}
      footer={
        lines.length > 0 && (
        <div className="flex w-full flex-col gap-2">
          <a className={buttonClass('success', 'large')} href={link(false)} target="_blank" rel="noopener noreferrer">
            Pedir y retirar por el local
          </a>
          {shop.deliveryFee > 0 && (
            <a className={buttonClass('primary', 'large')} href={link(true)} target="_blank" rel="noopener noreferrer">
              {`Pedir con envío (+${money(shop.deliveryFee)})`}
            </a>
          )}
          <p className="text-center text-sm text-fg-muted">Se abre WhatsApp con el pedido escrito. Lo confirmamos por ese mismo chat.</p>
        </div>
        )
      }
    >
      {lines.length === 0 ? (
        <p className="text-fg-muted">Tu pedido está vacío.</p>
      ) : (
        <ul aria-label="Productos del pedido" className="divide-y divide-border">
          {lines.map((l) => (
            <li key={l.product.id} className="flex items-center gap-2 py-2">
              <span className="min-w-0 flex-1 wrap-anywhere">{`${l.qty} × ${l.product.name}`}</span>
              <span className="font-semibold tabular-nums">{money(l.total)}</span>
              <Button variant="ghost" size="compact" aria-label={`Quitar ${l.product.name}`} onClick={() => remove(l.product.id)}>
                Quitar
              </Button>
            </li>
          ))}
        </ul>
      )}
      <p className="mt-3 flex justify-between text-lg font-bold">
        <span>Total</span>
        <span className="tabular-nums">{money(subtotal)}</span>
      </p>
    </Dialog>
  );
}
