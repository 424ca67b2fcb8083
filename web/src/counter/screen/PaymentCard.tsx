// The right column's payment card: total, modes, split, credit, cash with change,
// and the "Cobrar" button.
import type { KeyboardEvent, RefObject } from 'react';
import { money } from '../../session/format';
import { methodLabel } from '../../session/records/lists';
import { Button } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { Field, inputClass } from '../../session/ui/Field';
import {
  offeredCustomers,
  PAY_MODES,
  SPLIT_METHODS,
  type PaymentCustomer,
  type PaymentFigures,
  type PaymentState,
  type PayMode,
  type SplitMethod,
} from '../payment';
import {
  cashFieldLabel,
  changeBox,
  chargeButtonText,
  creditNote,
  customerOption,
  noCashNote,
  splitStatus,
  unitsText,
} from '../paymentTexts';
import { quickCashAmounts } from '../quickCash';
import { splitAmount } from '../payment';
import { roundCents } from '../../session/records/num';
import { fieldText } from '../../session/records/amount';
import { AmountEcho } from '../../session/ui/AmountEcho';
import { AmountInput } from '../../session/ui/AmountInput';

/** Digits of the largest amount, its decimals and a separator: a paste cannot run on. */
const AMOUNT_TYPED_MAX = 14;

interface PaymentCardProps {
  state: PaymentState;
  figures: PaymentFigures;
  customers: readonly PaymentCustomer[];
  units: number;
  lines: number;
  cashBox: RefObject<HTMLInputElement | null>;
  /** A sale was just cancelled and can still be brought back. */
  cancelled: boolean;
  onState: (next: PaymentState) => void;
  onCharge: () => void;
  onCancel: () => void;
  onUndo: () => void;
  onBackToScan: () => void;
}

export function PaymentCard(props: PaymentCardProps) {
  const { state, figures, units, lines, onState } = props;
  const offered = offeredCustomers(props.customers);
  const setMode = (mode: PayMode) => onState({ ...state, mode, cash: '' });
  const setSplit = (method: SplitMethod, text: string) => onState({ ...state, split: { ...state.split, [method]: text } });
  const change = changeBox(state.cash, figures);
  const note = noCashNote(figures, state.mode);
  const credit = creditNote(figures);

  const onCashKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      props.onCharge();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      props.onBackToScan();
    }
  };

  return (
    <section aria-label="Cobro" className="flex flex-col gap-3 rounded-xl border border-border bg-surface p-4">
      {/* On a phone the total and "Cobrar" live in the bar at the bottom of the screen. */}
      <div className="max-lg:hidden">
        <p className="text-sm font-semibold text-fg-muted">Total</p>
        <p className="text-5xl font-extrabold [overflow-wrap:anywhere]" data-testid="counter-total">
          {money(figures.total)}
        </p>
        <p className="text-sm text-fg-muted">{unitsText(units)}</p>
      </div>

      <div role="group" aria-label="Medio de pago" className="grid grid-cols-3 gap-2">
        {PAY_MODES.map(({ mode, label }) => (
          <button
            key={mode}
            type="button"
            aria-pressed={state.mode === mode}
            onClick={() => setMode(mode)}
            className={cn(
              'min-h-(--touch) rounded-md border px-2 text-sm font-semibold',
              state.mode === mode ? 'border-accent bg-accent-soft text-accent-text' : 'border-border bg-surface hover:bg-surface-2',
            )}
          >
            {label}
          </button>
        ))}
      </div>

      {figures.split && (
        <div className="flex flex-col gap-2">
          <p className="text-sm">¿Cómo paga? Repartí el total entre los medios.</p>
          {SPLIT_METHODS.map((method) => (
            <Field key={method} label={methodLabel(method)}>
              {(control) => (
                <>
                  <div className="flex gap-2">
                    <input
                      {...control}
                      inputMode="decimal"
                      maxLength={AMOUNT_TYPED_MAX}
                      value={state.split[method] ?? ''}
                      onChange={(e) => setSplit(method, e.target.value)}
                      className={cn(inputClass, 'min-h-(--touch)')}
                    />
                    {figures.rest > 0 && (
                      <Button
                        variant="ghost"
                        size="compact"
                        title="Poner lo que falta"
                        onClick={() => setSplit(method, fieldText(roundCents(splitAmount(state.split, method) + figures.rest)))}
                      >
                        +{money(figures.rest)}
                      </Button>
                    )}
                  </div>
                  <AmountEcho text={state.split[method] ?? ''} />
                </>
              )}
            </Field>
          ))}
          <p className={cn('text-sm font-semibold', figures.rest === 0 ? 'text-ok-text' : 'text-warn-text')}>
            {splitStatus(figures.rest)}
          </p>
        </div>
      )}

      {figures.creditDue > 0 && (
        <div className="flex flex-col gap-2">
          {offered.length === 0 ? (
            <p className="text-sm">Todavía no cargaste clientes: andá al menú “Fiado” y agregá uno.</p>
          ) : (
            <Field label="Fiado a nombre de">
              {(control) => (
                <select
                  {...control}
                  value={state.customerId ?? ''}
                  onChange={(e) => onState({ ...state, customerId: e.target.value || null })}
                  className={cn(inputClass, 'min-h-(--touch)')}
                >
                  <option value="">Elegir cliente…</option>
                  {offered.map((c) => (
                    <option key={c.id} value={c.id}>
                      {customerOption(c)}
                    </option>
                  ))}
                </select>
              )}
            </Field>
          )}
          {credit && (
            <p className={cn('text-sm', figures.overLimit ? 'font-semibold text-danger-text' : 'text-fg-muted')}>{credit}</p>
          )}
        </div>
      )}

      {figures.cashDue > 0 ? (
        <div className="flex flex-col gap-2">
          <Field label={cashFieldLabel(figures)}>
            {(control) => (
              <AmountInput
                {...control}
                ref={props.cashBox}
                maxLength={AMOUNT_TYPED_MAX}
                value={state.cash}
                onChange={(e) => onState({ ...state, cash: e.target.value })}
                onKeyDown={onCashKey}
                className={cn(inputClass, 'min-h-(--touch-lg) text-xl')}
              />
            )}
          </Field>
          <div className="flex flex-wrap gap-2">
            {quickCashAmounts(figures.cashDue).map((q) => (
              <Button key={q.amount} variant="ghost" size="small" onClick={() => onState({ ...state, cash: String(q.amount) })}>
                {q.exact ? 'Exacto' : money(q.amount)}
              </Button>
            ))}
          </div>
          <div
            role="group"
            aria-label="Vuelto"
            className={cn(
              'flex items-baseline justify-between rounded-lg px-4 py-3',
              change.label === 'VUELTO' ? 'bg-ok-soft text-ok-text' : 'bg-danger-soft text-danger-text',
            )}
          >
            <span className="font-bold">{change.label}</span>
            <span className="text-3xl font-extrabold [overflow-wrap:anywhere]">{change.amount}</span>
          </div>
        </div>
      ) : (
        note && <p className="text-sm text-fg-muted">{note}</p>
      )}

      <Button variant="success" size="large" className="max-lg:hidden" disabled={!figures.canCharge} onClick={props.onCharge}>
        {chargeButtonText(figures, lines)}
      </Button>
      {lines > 0 && (
        <Button variant="ghost" onClick={props.onCancel}>
          Cancelar venta
        </Button>
      )}
      {lines === 0 && props.cancelled && (
        <div role="status" className="flex items-center justify-between gap-2 rounded-md bg-surface-3 px-3 py-1 text-sm font-semibold">
          Venta cancelada
          <Button variant="ghost" size="small" onClick={props.onUndo}>
            Deshacer
          </Button>
        </div>
      )}
    </section>
  );
}
