// "Compré un bulto / pack cerrado": a closed pack's cost turned into a unit
// cost, the units entering stock and a suggested price from a margin.
import { money } from '../session/format';
import { AmountInput } from '../session/ui/AmountInput';
import { Field, inputClass } from '../session/ui/Field';
import { cn } from '../session/ui/cn';
import { MARGIN_STEPS, MarginSteps } from './MarginSteps';
import { packStockUnits, packUnitCost, priceFromMargin, lenient, type PackPromoState } from './pricing';


interface PackPanelProps {
  state: PackPromoState;
  onChange: (next: PackPromoState) => void;
  currentPrice: number;
}

export function PackPanel({ state, onChange, currentPrice }: PackPanelProps) {
  const set = (change: Partial<PackPromoState>) => onChange({ ...state, ...change });
  const unit = packUnitCost(state);
  const units = packStockUnits(state);
  const margin = lenient(state.margin);
  const suggested = unit > 0 && margin > 0 ? priceFromMargin(unit, margin) : 0;
  const preset = MARGIN_STEPS.some((m) => m === margin);
  return (
    <div data-pack-panel className="rounded-lg border border-border bg-surface-2 p-3">
      <label className="flex items-center gap-2 font-semibold">
        <input type="checkbox" checked={state.packOn} onChange={(e) => set({ packOn: e.target.checked })} />
        Compré un bulto / pack cerrado
      </label>
      {state.packOn && (
        <div className="mt-3 flex flex-col gap-3">
          <div className="grid gap-3 sm:grid-cols-3">
            <Field label="Costo total del bulto cerrado ($)">
              {(c) => (
                <AmountInput {...c} className={inputClass} placeholder="Ej: 12000" value={state.total} onChange={(e) => set({ total: e.target.value })} />
              )}
            </Field>
            <Field label="Unidades que trae">
              {(c) => (
                <AmountInput {...c} kind="qty" className={inputClass} placeholder="Ej: 12" value={state.units} onChange={(e) => set({ units: e.target.value })} />
              )}
            </Field>
            <Field label="Bultos comprados">
              {(c) => (
                <AmountInput {...c} kind="qty" className={inputClass} value={state.bultos} onChange={(e) => set({ bultos: e.target.value })} />
              )}
            </Field>
          </div>
          <p className="text-sm">
            Costo por unidad (automático): <strong>{unit > 0 ? money(unit) : '—'}</strong>
          </p>
          {units > 0 && <p className="text-sm">Entran {units} unidades al stock</p>}
          <div>
            <p className="mb-1 text-sm font-semibold">Margen de ganancia para el precio de venta</p>
            <MarginSteps
              active={preset ? margin : null}
              disabled={unit === 0}
              onStep={(m) => set({ margin: String(m) })}
              other={preset ? '' : state.margin}
              onOther={(text) => set({ margin: text })}
            />
          </div>
          {suggested > 0 && (
            <div className="text-sm">
              <p>
                Precio de venta sugerido: <strong>{money(suggested)}</strong> · ganancia por unidad {money(suggested - unit)}
                {currentPrice > 0 && ` (precio actual ${money(currentPrice)})`}
              </p>
              <p className="text-fg-muted">Al registrar el ingreso se actualiza el costo y el precio de venta.</p>
            </div>
          )}
        </div>
      )}
    </div>
  );
}
