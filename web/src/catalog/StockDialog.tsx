// The stock movement dialog: an intake (with pack, promotion and how the
// purchase was paid) or a write-off, of one product at a time.
import { useEffect, useMemo, useRef, useState } from 'react';
import { money, qtyText, shortText } from '../session/format';
import { localDay } from '../session/records/clock';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { Dialog } from '../session/ui/Dialog';
import { AmountInput } from '../session/ui/AmountInput';
import { Field, inputClass } from '../session/ui/Field';
import { useRevealInvalid } from '../session/ui/useRevealInvalid';
import { cn } from '../session/ui/cn';
import { PackPanel } from './PackPanel';
import { computePack, initialPackPromo, lenient, type PackPromoState } from './pricing';
import { PromoPanel } from './PromoPanel';
import { purchaseAmount, recordedQty, stockFormProblem, type StockField, type StockKind, type StockProblem } from './stockForm';

export const WRITE_OFF_REASONS = ['Rotura', 'Merma', 'Vencido', 'Consumo interno', 'Otro'] as const;

export const PAYMENT_METHODS = [
  {
    key: 'efectivo',
    label: 'Efectivo (sale de la caja)',
    help: 'Se descuenta del efectivo de la caja del día. No baja la ganancia: el costo ya se descuenta en cada venta.',
  },
  {
    key: 'transferencia',
    label: 'Transferencia',
    help: 'Queda registrado como compra pagada por transferencia (no toca el efectivo de la caja).',
  },
  {
    key: 'debito',
    label: 'Débito / tarjeta',
    help: 'Queda registrado como compra pagada con tarjeta (no toca el efectivo de la caja).',
  },
  {
    key: 'cuenta_proveedor',
    label: 'Queda a cuenta: le debo al proveedor',
    help: 'Queda como deuda con el proveedor. Cuando le pagues, marcalo en Gastos → Compras y recién ahí sale de la caja.',
  },
  { key: 'ninguno', label: 'No registrar el pago', help: 'No se registra ningún movimiento de plata por esta compra.' },
] as const;

interface StockDialogProps {
  kind: StockKind;
  productId?: string;
  onClose: () => void;
}

export function StockDialog({ kind, productId = '', onClose }: StockDialogProps) {
  const { data, isAdmin, act } = useSession();
  const [chosen, setChosen] = useState(productId);
  const [qty, setQty] = useState('');
  const [cost, setCost] = useState('');
  const [supplier, setSupplier] = useState('');
  const [expiry, setExpiry] = useState('');
  const [reason, setReason] = useState<string>(WRITE_OFF_REASONS[0]);
  const [note, setNote] = useState('');
  const [pack, setPack] = useState<PackPromoState>(initialPackPromo);
  const [method, setMethod] = useState<string>('efectivo');
  const [problem, setProblem] = useState<StockProblem | null>(null);
  const qtyInput = useRef<HTMLInputElement>(null);
  // The dialog focuses its first field; the quantity is what is typed first.
  useEffect(() => qtyInput.current?.focus(), []);
  useRevealInvalid(problem);
  const errorOf = (field: StockField) => (problem?.field === field ? problem.message : undefined);

  const sorted = useMemo(() => [...data.products].sort((a, b) => a.name.localeCompare(b.name)), [data.products]);
  const product = data.products.find((p) => p.id === chosen) ?? null;
  const intake = kind === 'entrada';
  const form = { kind, product, qty, cost, pack, supplier, note, expiry, today: localDay(new Date()) };
  const amount = purchaseAmount(form);
  const computedQty = recordedQty(form);
  const packShown = intake && isAdmin;
  const qtyShown = !(intake && pack.packOn);

  const confirm = () => {
    const found = stockFormProblem(form);
    if (found || !product) {
      if (found) setProblem({ ...found });
      return;
    }
    if (intake) {
      const result = computePack(pack, qty, cost, 0);
      act.stockIn({
        productId: product.id,
        qty: result.qty,
        cost: pack.packOn ? result.cost : lenient(cost),
        supplier: supplier.trim(),
        expiry,
        promo: result.promo,
        pack: result.pack,
        price: pack.packOn ? result.newPrice : 0,
        payment: { method, amount },
      });
    } else {
      act.stockOut({ productId: product.id, qty: computedQty, reason, note: note.trim() });
    }
    onClose();
  };

  const help = PAYMENT_METHODS.find((m) => m.key === method)?.help;
  const input = cn(inputClass, 'min-h-(--touch)');

  return (
    <Dialog
      wide={intake}
      title={intake ? 'Ingreso de mercadería' : 'Baja por rotura / merma'}
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once variant={intake ? 'success' : 'danger'} onClick={confirm}>
            {intake ? 'Registrar ingreso' : 'Registrar baja'}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <Field label="Producto" error={errorOf('product')}>
          {(c) => (
            <select {...c} className={input} value={chosen} onChange={(e) => setChosen(e.target.value)}>
              <option value="">Seleccionar…</option>
              {sorted.map((p) => (
                <option key={p.id} value={p.id}>
                  {shortText(p.name, 60)} (stock {qtyText(p.stock)})
                </option>
              ))}
            </select>
          )}
        </Field>
        {packShown && <PackPanel state={pack} onChange={setPack} currentPrice={product?.price ?? 0} />}
        {pack.packOn && intake && errorOf('qty') && (
          <p role="alert" className="text-sm font-semibold text-danger-text">
            {errorOf('qty')}
          </p>
        )}
        {qtyShown && (
          <Field label="Cantidad" error={errorOf('qty')}>
            {(c) => (
              <AmountInput
                {...c}
                ref={qtyInput}
                kind="qty"
                className={input}
                value={qty}
                onChange={(e) => setQty(e.target.value)}
              />
            )}
          </Field>
        )}
        {intake && (
          <>
            {isAdmin && !pack.packOn && (
              <Field
                label="Nuevo costo unitario (opcional)"
                hint={product ? `Costo actual: ${money(product.cost)}` : undefined}
                error={errorOf('cost')}
              >
                {(c) => <AmountInput {...c} className={input} value={cost} onChange={(e) => setCost(e.target.value)} />}
              </Field>
            )}
            <PromoPanel state={pack} onChange={setPack} isAdmin={isAdmin} qty={computedQty} />
            <div className="rounded-lg border border-border p-3">
              <div className="mb-2 flex items-center justify-between gap-2">
                <label htmlFor="purchase-method" className="font-semibold">
                  ¿Cómo pagaste esta compra?
                </label>
                <strong data-testid="purchase-amount">{money(amount)}</strong>
              </div>
              <select id="purchase-method" className={input} value={method} onChange={(e) => setMethod(e.target.value)}>
                {PAYMENT_METHODS.map((m) => (
                  <option key={m.key} value={m.key}>
                    {m.label}
                  </option>
                ))}
              </select>
              <p className="mt-2 text-sm text-fg-muted">{help}</p>
            </div>
            <Field label="Proveedor" error={errorOf('supplier')}>
              {(c) => <input {...c} className={input} maxLength={200} value={supplier} onChange={(e) => setSupplier(e.target.value)} />}
            </Field>
            <Field
              label="Vencimiento del lote"
              hint="Si ya hay stock se conserva el vencimiento más próximo (sale primero lo que vence antes)"
              error={errorOf('expiry')}
            >
              {(c) => <input {...c} type="date" min={localDay(new Date())} className={input} value={expiry} onChange={(e) => setExpiry(e.target.value)} />}
            </Field>
          </>
        )}
        {!intake && (
          <>
            <Field label="Motivo">
              {(c) => (
                <select {...c} className={input} value={reason} onChange={(e) => setReason(e.target.value)}>
                  {WRITE_OFF_REASONS.map((r) => (
                    <option key={r}>{r}</option>
                  ))}
                </select>
              )}
            </Field>
            <Field label="Nota (opcional)" error={errorOf('note')}>
              {(c) => <input {...c} className={input} maxLength={400} value={note} onChange={(e) => setNote(e.target.value)} />}
            </Field>
          </>
        )}
      </div>
    </Dialog>
  );
}
