// The catalog counter ("Catálogo"): sell by tapping tiles, with the combos on
// offer first, a scan box for a reader, a cart panel (full screen on phones)
// and a payment dialog. It shares the fast counter's cart rules, payment rules,
// tones, ticket and done card; the sale in progress is kept across reloads.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { SearchX } from 'lucide';
import { offeredCombos, type Combo } from '../../catalog/promos/combo';
import { FilterPills } from '../../catalog/FilterPills';
import { NoProductsYet } from '../../catalog/NoProductsYet';
import { useWideScreen } from '../../catalog/windowing';
import { shortText, qtyText } from '../../session/format';
import type { Product, Sale, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import type { ScreenProps } from '../../session/shell/screens';
import { STORAGE_KEYS } from '../../session/state/storage';
import { Button } from '../../session/ui/Button';
import { EmptyState } from '../../session/ui/EmptyState';
import { inputClass } from '../../session/ui/Field';
import { PageHeader } from '../../session/ui/PageHeader';
import { cn } from '../../session/ui/cn';
import { useLocalDay } from '../../session/useLocalDay';
import { afterPaint } from '../afterPaint';
import { addLine, addProduct, cartTotal, cartUnits, comboLine, minusOne, plusOne, removeLine, type Cart, type CartChange } from '../cart';
import type { Flash } from '../flash';
import { chargeRequest, PAYMENT_START, type PaymentFigures, type PaymentState } from '../payment';
import { ComboCards } from '../screen/ComboCards';
import { DoneCard } from '../screen/DoneCard';
import { ScanCard, type ScanTexts } from '../screen/ScanCard';
import { TicketDialog } from '../screen/TicketDialog';
import { counterTone } from '../tone';
import { useFlash } from '../useFlash';
import { useSaleDraft } from '../useSaleDraft';
import { useScanBox } from '../useScanBox';
import { useScanFocus } from '../useScanFocus';
import { resolveCatalogScan } from './catalogScan';
import { ALL_CATEGORIES, tilesFor } from './catalogTiles';
import { catalogViews } from './catalogViews';
import { CartPanel } from './CartPanel';
import { CartButton, CartSheet } from './CartSheet';
import { PaymentDialog } from './PaymentDialog';
import { TileGrid } from './TileGrid';

const SCAN_TEXTS: ScanTexts = {
  label: 'Lector de código de barras',
  placeholder: 'Escaneá el código de barras (o escribilo y Enter)…',
  hint: 'Listo para escanear · Tip: “3*código” agrega 3 unidades',
};
/** A little softer than the fast counter, and a shorter message. */
const VOLUME = 0.06;
const FLASH_MS = 2500;
const WIDE_PX = 1024;

/** The ok message of this counter names what was added, without its price. */
function addedFlash(change: CartChange, name: string, n: number): Flash | null {
  if (!change.changed) return change.flash;
  return { kind: 'ok', text: `${n !== 1 ? `${qtyText(n)}× ` : ''}${shortText(name, 60)}` };
}

export function CatalogCounter(_props: ScreenProps) {
  const { data, act, ident } = useSession();
  const { products, settings } = data;
  const draft = useSaleDraft(ident?.uid ?? '', STORAGE_KEYS.catalogDraftPrefix);

  const box = useRef<HTMLInputElement>(null);
  // Read back from a ref, so that codes a reader fires back to back build on each other.
  const cartRef = useRef<Cart>(draft.restored?.cart ?? []);
  const [cart, setCartState] = useState<Cart>(cartRef.current);
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState(ALL_CATEGORIES);
  const [paying, setPaying] = useState(false);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [lastSale, setLastSale] = useState<WithId<Sale> | null>(null);
  const [ticketSale, setTicketSale] = useState<WithId<Sale> | null>(null);
  const { flash, showFlash } = useFlash(FLASH_MS, VOLUME);
  const wide = useWideScreen(WIDE_PX);
  const today = useLocalDay();
  const now = useMemo(() => new Date(), [today]);

  const { index, codes, categories, byId } = catalogViews(products);
  const lookup = useCallback((id: string) => byId.get(id), [byId]);
  const shownCategory = categories.includes(category) ? category : ALL_CATEGORIES;
  const tiles = useMemo(() => tilesFor(index, search, shownCategory), [index, search, shownCategory]);
  const combos = useMemo(() => offeredCombos(data.promos, lookup, now), [data.promos, lookup, now]);
  const showCombos = search.trim() === '' && shownCategory === ALL_CATEGORIES;

  const focus = useScanFocus(box, paying || sheetOpen || ticketSale !== null, { retakeMs: 60, everyMs: 1500 });
  // After every change of the screen the box takes the focus back (never from another field).
  useEffect(() => focus.grab());

  const keep = draft.keep;
  useEffect(() => keep(cart, PAYMENT_START), [keep, cart]);
  useEffect(() => {
    if (wide) setSheetOpen(false);
  }, [wide]);

  const setCart = (next: Cart) => {
    cartRef.current = next;
    setCartState(next);
  };

  const apply = (change: CartChange, flash: Flash | null) => {
    if (change.changed) {
      setCart(change.cart);
      setLastSale(null);
    }
    if (flash) showFlash(flash);
  };

  const addProductUnits = (product: WithId<Product>, n: number) => {
    const change = addProduct(cartRef.current, product, n, lookup, new Date());
    apply(change, addedFlash(change, product.name, n));
  };

  const addCombo = (combo: Combo) => {
    const line = comboLine(combo);
    const change = addLine(cartRef.current, line, 1, lookup);
    apply(change, addedFlash(change, line.name, 1));
  };

  // Stable for the tiles and the combo cards, which need not be drawn again for a change of the cart.
  const latest = useRef({ addProductUnits, addCombo });
  latest.current = { addProductUnits, addCombo };
  const onTile = useCallback((p: WithId<Product>) => latest.current.addProductUnits(p, 1), []);
  const onCombo = useCallback((c: Combo) => latest.current.addCombo(c), []);

  const submit = (value: string) => {
    const outcome = resolveCatalogScan(codes, value);
    if (outcome.kind === 'empty') return;
    setText('');
    if (outcome.kind === 'unknown') showFlash({ kind: 'err', text: outcome.message });
    else addProductUnits(outcome.product, outcome.qty);
  };
  const { text, setText, onText, cancelBurst } = useScanBox(submit);
  const onEnter = () => {
    cancelBurst();
    submit(text);
  };

  const confirm = (figures: PaymentFigures, state: PaymentState) => {
    const request = chargeRequest(figures, state);
    if (!request) return;
    draft.clear(); // at once: a charged sale must never come back, even if the page reloads now
    const sale = act.checkout(cartRef.current, { payments: request.payments, received: request.received, customer: null });
    setCart([]);
    setPaying(false);
    setSheetOpen(false);
    setLastSale(sale);
    setTicketSale(sale);
    afterPaint(() => counterTone('ok', VOLUME));
  };

  const units = cartUnits(cart);
  const done = lastSale && <DoneCard sale={lastSale} onTicket={() => setTicketSale(lastSale)} />;
  const panel = (
    <CartPanel
      cart={cart}
      done={wide ? done : null}
      onPlus={(key) => {
        const change = plusOne(cartRef.current, key, lookup);
        apply(change, change.flash);
      }}
      onMinus={(key) => setCart(minusOne(cartRef.current, key))}
      onRemove={(key) => setCart(removeLine(cartRef.current, key))}
      onEmpty={() => setCart([])}
      onCharge={() => setPaying(true)}
    />
  );

  return (
    <section>
      <PageHeader title="Catálogo" subtitle="Tocá un producto para sumarlo a la venta" />
      <div className="grid gap-4 lg:grid-cols-[minmax(0,1fr)_380px] lg:items-start">
        <div className="flex min-w-0 flex-col gap-3">
          <div className="flex flex-col gap-3 bg-bg lg:sticky lg:top-0 lg:z-10 lg:pb-1">
            <ScanCard
              box={box}
              texts={SCAN_TEXTS}
              tourMark="scan"
              text={text}
              flash={flash}
              found={[]}
              inputMode={focus.inputMode}
              onText={onText}
              onEnter={onEnter}
              onBlur={focus.onBlur}
              onPick={() => undefined}
            />
            {done && !wide && done}
            {products.length > 0 && (
              <>
                <input
                  type="search"
                  maxLength={100}
                  aria-label="Buscar producto"
                  placeholder="Buscar por nombre, categoría o código…"
                  className={cn(inputClass, 'min-h-(--touch)')}
                  value={search}
                  onChange={(e) => setSearch(e.target.value)}
                />
                <div className="-mx-1 overflow-x-auto px-1 pb-1">
                  <div className="w-max lg:w-auto">
                    <FilterPills
                      label="Categoría"
                      options={categories.map((c) => ({ key: c, label: c }))}
                      value={shownCategory}
                      onChange={setCategory}
                    />
                  </div>
                </div>
              </>
            )}
          </div>
          {showCombos && <ComboCards combos={combos} onAdd={onCombo} />}
          {products.length === 0 ? (
            <NoProductsYet adminText="Todavía no cargaste productos" />
          ) : tiles.length === 0 ? (
            <EmptyState icon={SearchX}>Sin resultados</EmptyState>
          ) : (
            <TileGrid products={tiles} now={now} onAdd={onTile} />
          )}
          {!wide && flash && (
            // The message under the scan box is out of view once the tiles scroll: a copy for the eyes only.
            <p
              aria-hidden="true"
              className={cn(
                'sticky bottom-[calc(var(--phone-bar)+4.25rem)] z-20 rounded-lg px-3 py-2 text-sm font-semibold shadow-lg [overflow-wrap:anywhere]',
                flash.kind === 'ok' ? 'bg-ok text-on-color' : 'bg-danger text-on-color',
              )}
            >
              {flash.text}
            </p>
          )}
          {!wide && cart.length > 0 && <CartButton units={units} total={cartTotal(cart)} onOpen={() => setSheetOpen(true)} />}
        </div>
        {wide && <aside className="sticky top-0 flex max-h-[calc(100dvh-3rem)] flex-col">{panel}</aside>}
      </div>
      {!wide && sheetOpen && <CartSheet onClose={() => setSheetOpen(false)}>{panel}</CartSheet>}
      {paying && cart.length > 0 && <PaymentDialog cart={cart} onClose={() => setPaying(false)} onConfirm={confirm} />}
      {ticketSale && <TicketDialog sale={ticketSale} shopName={settings.shopName} onClose={() => setTicketSale(null)} />}
    </section>
  );
}

