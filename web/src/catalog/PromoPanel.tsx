// "¿Compraste en promoción?": how many of the units entering were bought on a
// promotion, and the price to sell them at while they last.
import { AmountInput } from '../session/ui/AmountInput';
import { Field, inputClass } from '../session/ui/Field';
import { cn } from '../session/ui/cn';
import type { PackPromoState } from './pricing';

interface PromoPanelProps {
  state: PackPromoState;
  onChange: (next: PackPromoState) => void;
  isAdmin: boolean;
  qty: number;
}

export function PromoPanel({ state, onChange, isAdmin, qty }: PromoPanelProps) {
  const set = (change: Partial<PackPromoState>) => onChange({ ...state, ...change });
  const choice = (on: boolean, label: string) => (
    <button
      type="button"
      aria-pressed={state.promoOn === on}
      onClick={() => set({ promoOn: on })}
      className={cn(
        'min-h-(--touch) rounded-md px-4 text-sm font-semibold',
        state.promoOn === on ? 'bg-accent text-on-color' : 'bg-surface text-fg',
      )}
    >
      {label}
    </button>
  );
  return (
    <div className="rounded-lg border border-border bg-surface-2 p-3">
      <div className="flex items-center justify-between gap-2">
        <p className="font-semibold">¿Compraste en promoción?</p>
        <div className="flex gap-1 rounded-md bg-surface-3 p-1">
          {choice(false, 'No')}
          {choice(true, 'Sí')}
        </div>
      </div>
      {state.promoOn && (
        <div className="mt-3 flex flex-col gap-3">
          <Field label="¿Cuántas unidades compraste en promoción?">
            {(c) => (
              <AmountInput
                {...c}
                kind="qty"
                className={inputClass}
                placeholder={`Ej: ${qty > 0 ? qty : 20}`}
                value={state.promoQty}
                onChange={(e) => set({ promoQty: e.target.value })}
              />
            )}
          </Field>
          {isAdmin && (
            <Field label="Precio de venta durante la promo (opcional)">
              {(c) => (
                <AmountInput {...c} className={inputClass} value={state.promoPrice} onChange={(e) => set({ promoPrice: e.target.value })} />
              )}
            </Field>
          )}
          <p className="text-sm text-fg-muted">
            El sistema descuenta cada venta de esas unidades. Cuando se vendan todas, Norvi Bot te avisa para que no
            sigas vendiendo el stock regular al precio de la promo{isAdmin && ' (y podés volver al precio normal con un toque)'}.
          </p>
        </div>
      )}
    </div>
  );
}
