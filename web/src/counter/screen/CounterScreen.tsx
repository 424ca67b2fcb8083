// The fast counter ("Caja"): scan into the cart, charge, hand over the change.
// Everything a scan touches is indexed once per catalog change, so a scan costs
// the same whatever the size of the sales history.
import { useCallback, useMemo, useRef, useState } from 'react';
import { useSession } from '../../session/SessionContext';
import { useLocalDay } from '../../session/useLocalDay';
import type { Sale, WithId } from '../../session/records/types';
import type { ScreenProps } from '../../session/shell/screens';
import { PageHeader } from '../../session/ui/PageHeader';
import { addLine, addProduct, cartUnits, minusOne, plusOne, removeLine, type Cart, type CartLine } from '../cart';
import type { CounterProduct } from '../counterProduct';
import { soldToday } from '../dayGoal';
import type { Flash } from '../flash';
import { chargeRequest, PAYMENT_START, paymentFigures, type PaymentState } from '../payment';
import { resolveEnter, resolveSubmit, type ScanOutcome } from '../resolveScan';
import { searchIndex } from '../searchIndex';
import { suggestions } from '../suggestions';
import { afterPaint } from '../afterPaint';
import { counterTone } from '../tone';
import { useBurstSubmit } from '../useBurstSubmit';
import { useFlash } from '../useFlash';
import { useScanFocus } from '../useScanFocus';
import { CartList } from './CartList';
import { DayGoalBar } from './DayGoalBar';
import { DoneCard } from './DoneCard';
import { HelpBlock, type LastCode } from './HelpBlock';
import { LastScannedCard } from './LastScannedCard';
import { ManualLineDialog } from './ManualLineDialog';
import { PaymentCard } from './PaymentCard';
import { ScanCard } from './ScanCard';
import { TicketDialog } from './TicketDialog';

const REFOCUS_MS = 50;

export function CounterScreen(_props: ScreenProps) {
  const { data, act } = useSession();
  const { products, customers, settings } = data;

  const box = useRef<HTMLInputElement>(null);
  const cashBox = useRef<HTMLInputElement>(null);
  // The cart is read back from a ref so that scans arriving before React renders
  // (a reader firing codes back to back) build on each other.
  const cartRef = useRef<Cart>([]);
  const [cart, setCartState] = useState<Cart>([]);
  const [text, setText] = useState('');
  const [pay, setPay] = useState<PaymentState>(PAYMENT_START);
  const [lastSale, setLastSale] = useState<WithId<Sale> | null>(null);
  const [ticketSale, setTicketSale] = useState<WithId<Sale> | null>(null);
  const [manualOpen, setManualOpen] = useState(false);
  const [lastCode, setLastCode] = useState<LastCode | null>(null);
  const [lastId, setLastId] = useState<string | null>(null);
  const { flash, showFlash } = useFlash();

  const byId = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const index = useMemo(() => searchIndex(products), [products]);
  const lookup = useCallback((id: string) => byId.get(id), [byId]);
  const today = useLocalDay();
  // Recomputed when a sale changes and when the day turns.
  const sold = useMemo(() => soldToday(data.sales, new Date()), [data.sales, today]);

  // Kept across keystrokes in the scan box, which change none of these.
  const figures = useMemo(() => paymentFigures(cart, pay, customers), [cart, pay, customers]);
  const found = useMemo(() => suggestions(index, text), [index, text]);
  const dialogOpen = manualOpen || ticketSale !== null;
  const focus = useScanFocus(box, dialogOpen);

  const focusBoxSoon = () => setTimeout(() => box.current?.focus(), REFOCUS_MS);

  const setCart = (next: Cart) => {
    cartRef.current = next;
    setCartState(next);
  };

  const applyChange = (change: { cart: Cart; flash: Flash | null; changed: boolean }) => {
    if (change.changed) {
      setCart(change.cart);
      setLastSale(null);
    }
    if (change.flash) showFlash(change.flash);
  };

  const addProductUnits = (product: CounterProduct, n: number) => {
    const result = addProduct(cartRef.current, product, n, lookup, new Date());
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
    else addProductUnits(outcome.product, outcome.qty);
  };

  const submit = (value: string) => takeOutcome(resolveSubmit(products, index, value));
  const burst = useBurstSubmit(submit);

  const onText = (value: string) => {
    setText(value);
    burst.onChange(value);
  };

  const onEnter = () => {
    burst.cancel();
    takeOutcome(resolveEnter(products, index, text));
  };

  const onPick = (product: CounterProduct) => {
    burst.cancel(); // a reader's pending code must not be added as well
    setText('');
    addProductUnits(product, 1);
    box.current?.focus();
  };

  const charge = () => {
    const request = chargeRequest(figures, pay);
    if (!request) return;
    const customer = request.customer ? { id: request.customer.id, name: request.customer.name } : null;
    const sale = act.checkout(cartRef.current, { payments: request.payments, received: request.received, customer });
    setLastSale(sale);
    setCart([]);
    setPay(PAYMENT_START);
    afterPaint(() => counterTone('ok'));
    focusBoxSoon();
  };

  const cancelSale = () => {
    setCart([]);
    setPay({ ...pay, cash: '', split: {} });
    box.current?.focus();
  };

  const addManual = (line: CartLine) => {
    applyChange(addLine(cartRef.current, line, line.qty, lookup));
    setManualOpen(false);
    focusBoxSoon();
  };

  const last = lastId ? byId.get(lastId) : undefined;

  return (
    <section>
      <PageHeader title="Caja" subtitle="Escaneá y cobrá" />
      <div className="grid gap-4 lg:grid-cols-[minmax(0,1fr)_minmax(320px,400px)] lg:items-start">
      <div className="flex min-w-0 flex-col gap-4">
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
        {last && <LastScannedCard product={last} cart={cart} />}
        <CartList
          cart={cart}
          onPlus={(key) => applyChange(plusOne(cartRef.current, key, lookup))}
          onMinus={(key) => setCart(minusOne(cartRef.current, key))}
          onRemove={(key) => setCart(removeLine(cartRef.current, key))}
        />
        <HelpBlock lastCode={lastCode} />
      </div>
      <div className="flex flex-col gap-4 lg:sticky lg:top-4">
        <DayGoalBar sold={sold} goal={settings.dailyGoal} />
        <PaymentCard
          state={pay}
          figures={figures}
          customers={customers}
          units={cartUnits(cart)}
          lines={cart.length}
          cashBox={cashBox}
          onState={setPay}
          onCharge={charge}
          onCancel={cancelSale}
          onBackToScan={() => box.current?.focus()}
        />
        {lastSale && <DoneCard sale={lastSale} onTicket={() => setTicketSale(lastSale)} />}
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
      </div>
    </section>
  );
}
