// The fast counter ("Caja"): scan into the cart, charge, hand over the change.
// Everything a scan touches is indexed once per catalog change, so a scan costs
// the same whatever the size of the sales history. The sale in progress is
// kept in the browser for this tab (see saleDraft.ts), so a reload loses nothing.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { offeredCombos, type Combo } from '../../catalog/promos/combo';
import { useWideScreen } from '../../catalog/windowing';
import { useSession } from '../../session/SessionContext';
import { useLocalDay } from '../../session/useLocalDay';
import type { Sale, WithId } from '../../session/records/types';
import type { ScreenProps } from '../../session/shell/screens';
import { PageHeader } from '../../session/ui/PageHeader';
import { addLine, addProduct, cartUnits, comboLine, minusOne, plusOne, removeLine, type Cart, type CartLine } from '../cart';
import type { CounterProduct } from '../counterProduct';
import { soldToday } from '../dayGoal';
import type { Flash } from '../flash';
import { chargeRequest, PAYMENT_START, paymentFigures, type PaymentState } from '../payment';
import { resolveEnter, resolveSubmit, type ScanOutcome } from '../resolveScan';
import { scaleLayout } from '../barcode/scaleLabel';
import { searchIndex } from '../searchIndex';
import { suggestions } from '../suggestions';
import { afterPaint } from '../afterPaint';
import { counterTone } from '../tone';
import { useFlash } from '../useFlash';
import { useSaleDraft } from '../useSaleDraft';
import { useScanBox } from '../useScanBox';
import { useScanFocus } from '../useScanFocus';
import { CartList } from './CartList';
import { ComboCards } from './ComboCards';
import { ChargeBar } from './ChargeBar';
import { DayGoalBar } from './DayGoalBar';
import { DoneCard } from './DoneCard';
import { HelpBlock, type LastCode } from './HelpBlock';
import { LastScannedCard } from './LastScannedCard';
import { ManualLineDialog } from './ManualLineDialog';
import { PaymentCard } from './PaymentCard';
import { ScanCard } from './ScanCard';
import { TicketDialog } from './TicketDialog';

const REFOCUS_MS = 50;
/** Where the counter takes two columns. */
const WIDE_PX = 1024;
/** How long "Deshacer" stays after "Cancelar venta". */
const UNDO_MS = 8000;

/** A cancelled sale, while it can still be brought back. */
interface Cancelled {
  cart: Cart;
  pay: PaymentState;
}

/** The product of the last product line, to show again in the last scanned card. */
function lastProductId(cart: Cart): string | null {
  for (let i = cart.length - 1; i >= 0; i--) {
    const line = cart[i] as CartLine;
    if (line.kind === 'product' && line.refId) return line.refId;
  }
  return null;
}

export function CounterScreen(_props: ScreenProps) {
  const { data, act, ident } = useSession();
  const scale = scaleLayout(data.settings.scaleLabel);
  const { products, customers, settings } = data;
  const draft = useSaleDraft(ident?.uid ?? '');

  const box = useRef<HTMLInputElement>(null);
  const cashBox = useRef<HTMLInputElement>(null);
  const doneCard = useRef<HTMLElement>(null);
  // The cart is read back from a ref so that scans arriving before React renders
  // (a reader firing codes back to back) build on each other.
  const cartRef = useRef<Cart>(draft.restored?.cart ?? []);
  const [cart, setCartState] = useState<Cart>(cartRef.current);
  const [pay, setPay] = useState<PaymentState>(draft.restored?.pay ?? PAYMENT_START);
  const [lastSale, setLastSale] = useState<WithId<Sale> | null>(null);
  const [ticketSale, setTicketSale] = useState<WithId<Sale> | null>(null);
  const [manualOpen, setManualOpen] = useState(false);
  const [lastCode, setLastCode] = useState<LastCode | null>(null);
  const [lastId, setLastId] = useState<string | null>(() => lastProductId(cartRef.current));
  const [cancelled, setCancelled] = useState<Cancelled | null>(null);
  const { flash, showFlash } = useFlash();
  // Submitted by Enter or by a reader's burst; `submit` is defined below with what it needs.
  const { text, setText, onText, cancelBurst } = useScanBox((value) => submit(value));

  const byId = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const index = useMemo(() => searchIndex(products), [products]);
  const lookup = useCallback((id: string) => byId.get(id), [byId]);
  const today = useLocalDay();
  // Recomputed when a sale changes and when the day turns.
  const sold = useMemo(() => soldToday(data.sales, new Date()), [data.sales, today]);
  const combos = useMemo(() => offeredCombos(data.promos, lookup, new Date()), [data.promos, lookup, today]);

  // Kept across keystrokes in the scan box, which change none of these.
  const figures = useMemo(() => paymentFigures(cart, pay, customers), [cart, pay, customers]);
  const found = useMemo(() => suggestions(index, text), [index, text]);
  const dialogOpen = manualOpen || ticketSale !== null;
  const focus = useScanFocus(box, dialogOpen);

  // Stored after the drawing, so keeping the sale never delays a scan on screen.
  const keep = draft.keep;
  useEffect(() => keep(cart, pay), [keep, cart, pay]);

  useEffect(() => {
    if (!cancelled) return;
    const timer = setTimeout(() => setCancelled(null), UNDO_MS);
    return () => clearTimeout(timer);
  }, [cancelled]);

  // On a phone the done card sits under the scan box: bring it into view, it holds the change to hand over.
  // (Asked of the media query, not of the layout: a wide screen does no layout work for it.)
  const wide = useWideScreen(WIDE_PX);
  useEffect(() => {
    if (lastSale && !wide) doneCard.current?.scrollIntoView({ block: 'nearest', behavior: 'smooth' });
  }, [lastSale, wide]);

  const focusBoxSoon = () => focus.refocus(REFOCUS_MS);

  const setCart = (next: Cart) => {
    cartRef.current = next;
    setCartState(next);
    setCancelled(null); // a new sale started: the cancelled one is gone for good
  };

  const applyChange = (change: { cart: Cart; flash: Flash | null; changed: boolean }) => {
    if (change.changed) {
      setCart(change.cart);
      setLastSale(null);
    }
    if (change.flash) showFlash(change.flash);
  };

  const addProductUnits = (product: CounterProduct, n: number, price?: number) => {
    const result = addProduct(cartRef.current, product, n, lookup, new Date(), price);
    if (result.last) setLastId(result.last.id);
    applyChange(result);
  };

  const takeOutcome = (outcome: ScanOutcome<CounterProduct>) => {
    if (outcome.kind === 'empty') {
      if (cartRef.current.length > 0 && figures.cashDue > 0) cashBox.current?.focus();
      return;
    }
    setText('');
    setLastCode({ text: outcome.code, length: outcome.code.length });
    if (outcome.kind === 'unknown') showFlash({ kind: 'err', text: outcome.message });
    else addProductUnits(outcome.product, outcome.qty, outcome.price);
  };

  const addCombo = (combo: Combo) => {
    applyChange(addLine(cartRef.current, comboLine(combo), 1, lookup));
    focusBoxSoon();
  };
  // Stable, so the cards are not drawn again for every scan.
  const latestAddCombo = useRef(addCombo);
  latestAddCombo.current = addCombo;
  const onCombo = useCallback((combo: Combo) => latestAddCombo.current(combo), []);

  const submit = (value: string) => takeOutcome(resolveSubmit(products, index, value, scale));
  const onEnter = () => {
    cancelBurst();
    takeOutcome(resolveEnter(products, index, text, scale));
  };

  const onPick = (product: CounterProduct) => {
    cancelBurst(); // a reader's pending code must not be added as well
    setText('');
    addProductUnits(product, 1);
    box.current?.focus();
  };

  const charge = () => {
    const request = chargeRequest(figures, pay);
    if (!request) return;
    const customer = request.customer ? { id: request.customer.id, name: request.customer.name } : null;
    draft.clear(); // at once: a charged sale must never come back, even if the page reloads now
    const sale = act.checkout(cartRef.current, { payments: request.payments, received: request.received, customer });
    setLastSale(sale);
    setCart([]);
    setPay(PAYMENT_START);
    afterPaint(() => counterTone('ok'));
    focusBoxSoon();
  };

  const cancelSale = () => {
    const before = { cart: cartRef.current, pay };
    setCart([]);
    setCancelled(before);
    setPay({ ...pay, cash: '', split: {} });
    focus.refocus();
  };

  const undoCancel = () => {
    if (!cancelled) return;
    setCart(cancelled.cart);
    setPay(cancelled.pay);
    setLastSale(null);
    focus.refocus();
  };

  const addManual = (line: CartLine) => {
    applyChange(addLine(cartRef.current, line, line.qty, lookup));
    setManualOpen(false);
    focusBoxSoon();
  };

  const last = lastId ? byId.get(lastId) : undefined;
  const units = cartUnits(cart);
  const done = lastSale && <DoneCard sale={lastSale} onTicket={() => setTicketSale(lastSale)} />;

  // Two columns on wide screens. On a phone the columns dissolve into one list
  // ordered for the cashier: scan, the sale just charged, the cart, then how it
  // is paid, with the total and "Cobrar" held at the bottom of the screen. The
  // done card is drawn in one place only, chosen by the screen's width.
  return (
    <section>
      <PageHeader title="Caja" subtitle="Escaneá y cobrá" />
      <div className="grid gap-4 lg:grid-cols-[minmax(0,1fr)_minmax(320px,400px)] lg:items-start">
        <div className="contents lg:flex lg:min-w-0 lg:flex-col lg:gap-4">
          <ScanCard
            box={box}
            text={text}
            flash={flash}
            found={found}
            inputMode={focus.inputMode}
            onText={onText}
            onEnter={onEnter}
            onBlur={focus.onBlur}
            onPick={onPick}
            onManual={() => setManualOpen(true)}
          />
          <ComboCards combos={combos} onAdd={onCombo} row />
          {done && !wide && <div ref={(el) => void (doneCard.current = el)}>{done}</div>}
          {last && <LastScannedCard product={last} cart={cart} wide={wide} />}
          <CartList
            cart={cart}
            onPlus={(key) => applyChange(plusOne(cartRef.current, key, lookup))}
            onMinus={(key) => setCart(minusOne(cartRef.current, key))}
            onRemove={(key) => setCart(removeLine(cartRef.current, key))}
          />
          <div className="max-lg:order-1">
            <HelpBlock lastCode={lastCode} />
          </div>
        </div>
        <div className="contents lg:sticky lg:top-4 lg:flex lg:flex-col lg:gap-4">
          <DayGoalBar sold={sold} goal={settings.dailyGoal} />
          <PaymentCard
            state={pay}
            figures={figures}
            customers={customers}
            units={units}
            lines={cart.length}
            cashBox={cashBox}
            cancelled={cancelled !== null}
            onState={setPay}
            onCharge={charge}
            onCancel={cancelSale}
            onUndo={undoCancel}
            onBackToScan={() => box.current?.focus()}
          />
          {done && wide && done}
        </div>
        {!wide && cart.length > 0 && <ChargeBar figures={figures} units={units} lines={cart.length} onCharge={charge} />}
      </div>
      {manualOpen && (
        <ManualLineDialog
          onAdd={addManual}
          onClose={() => {
            setManualOpen(false);
            focusBoxSoon();
          }}
        />
      )}
      {ticketSale && (
        <TicketDialog
          sale={ticketSale}
          shopName={settings.shopName}
          onClose={() => {
            setTicketSale(null);
            focusBoxSoon();
          }}
        />
      )}
    </section>
  );
}
