// "Cobrar" on the catalog counter: the total, four methods, and for cash the
// amount handed over with quick amounts and the change (or what is missing).
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { money } from '../../session/format';
import { Button } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { Dialog } from '../../session/ui/Dialog';
import { Field, inputClass } from '../../session/ui/Field';
import type { Cart } from '../cart';
import type { PaymentFigures, PaymentState } from '../payment';
import { CATALOG_METHODS, catalogFigures, catalogPayState, catalogQuickAmounts, changeLine, creditedNote, type CatalogMethod } from './catalogPayment';
import { AmountInput } from '../../session/ui/AmountInput';

/** Digits of the largest amount, its decimals and a separator: a paste cannot run on. */
const AMOUNT_TYPED_MAX = 14;

interface PaymentDialogProps {
  cart: Cart;
  onClose: () => void;
  onConfirm: (figures: PaymentFigures, state: PaymentState) => void;
}

export function PaymentDialog({ cart, onClose, onConfirm }: PaymentDialogProps) {
  const [method, setMethod] = useState<CatalogMethod>('efectivo');
  const [cash, setCash] = useState('');
  const field = useRef<HTMLInputElement>(null);
  const figures = catalogFigures(cart, method, cash);
  const cashMode = method === 'efectivo';
  const change = changeLine(cash, figures);

  const chooseMethod = (next: CatalogMethod) => {
    setMethod(next);
    setCash('');
  };
  // Back to cash: the amount handed over is what the cashier types next.
  const firstRender = useRef(true);
  useEffect(() => {
    if (firstRender.current) firstRender.current = false;
    else if (method === 'efectivo') field.current?.focus();
  }, [method]);

  const confirm = () => {
    if (figures.canCharge) onConfirm(figures, catalogPayState(method, cash));
  };
  const onKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      confirm();
    }
  };

  return (
    <Dialog
      title="Cobrar"
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once variant="success" disabled={!figures.canCharge} onClick={confirm}>
            Confirmar venta
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <div>
          <p className="text-sm font-semibold text-fg-muted">Total a cobrar</p>
          <p className="text-4xl font-extrabold [overflow-wrap:anywhere]" data-testid="payment-total">
            {money(figures.total)}
          </p>
        </div>
        <div role="group" aria-label="Medio de pago" className="grid grid-cols-2 gap-2">
          {CATALOG_METHODS.map(({ method: m, label }) => (
            <button
              key={m}
              type="button"
              aria-pressed={method === m}
              onClick={() => chooseMethod(m)}
              className={cn(
                'min-h-(--touch) rounded-md border px-2 text-sm font-semibold',
                method === m ? 'border-accent bg-accent-soft text-accent-text' : 'border-border bg-surface hover:bg-surface-2',
              )}
            >
              {label}
            </button>
          ))}
        </div>
        {cashMode ? (
          <div className="flex flex-col gap-2">
            <Field label="Monto recibido">
              {(control) => (
                <AmountInput
                  {...control}
                  ref={field}
                  maxLength={AMOUNT_TYPED_MAX}
                  value={cash}
                  onChange={(e) => setCash(e.target.value)}
                  onKeyDown={onKey}
                  className={cn(inputClass, 'min-h-(--touch-lg) text-xl')}
                />
              )}
            </Field>
            <div className="flex flex-wrap gap-2">
              {catalogQuickAmounts(figures.total).map((q) => (
                <Button key={q.amount} variant="ghost" size="small" onClick={() => setCash(String(q.amount))}>
                  {q.exact ? 'Exacto' : money(q.amount)}
                </Button>
              ))}
            </div>
            <div
              role="group"
              aria-label={change.label}
              className={cn(
                'flex items-baseline justify-between rounded-lg px-4 py-3',
                change.label === 'Vuelto' ? 'bg-ok-soft text-ok-text' : 'bg-danger-soft text-danger-text',
              )}
            >
              <span className="font-bold">{change.label}</span>
              <span className="text-3xl font-extrabold [overflow-wrap:anywhere]">{change.amount}</span>
            </div>
          </div>
        ) : (
          <p className="text-sm text-fg-muted">{creditedNote(method)}</p>
        )}
      </div>
    </Dialog>
  );
}
