// Step "new" (administrators): a code nobody registered becomes a product on
// the spot, with its initial stock, cost and price.
import { useState } from 'react';
import { money } from '../../session/format';
import { roundHalfUp } from '../../session/records/exact';
import { useSession } from '../../session/SessionContext';
import { fieldText } from '../../session/records/amount';
import { AmountInput } from '../../session/ui/AmountInput';
import { Field, inputClass } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';
import { MARGIN_STEPS } from '../MarginSteps';
import { PackPanel } from '../PackPanel';
import { initialPackPromo, lenient, packStockUnits, packUnitCost, priceFromMargin, wholeMargin, type PackPromoState } from '../pricing';
import { knownCategories } from '../productFilter';
import { emptyNewProduct, newProductProblem, newProductRecord, unitsTyped, type NewProductForm } from './intakeFlow';
import { QtyStepper } from './QtyStepper';
import { StepFooter } from './StepFooter';

interface NewStepProps {
  code: string;
  onDone: (name: string, qty: number) => void;
  onCancel: () => void;
}

export function NewStep({ code, onDone, onCancel }: NewStepProps) {
  const { data, act } = useSession();
  const [form, setForm] = useState<NewProductForm>(emptyNewProduct);
  const [pack, setPack] = useState<PackPromoState>(initialPackPromo);
  const [error, setError] = useState('');
  const set = (change: Partial<NewProductForm>) => setForm((f) => ({ ...f, ...change }));
  const categories = knownCategories(data.products);

  const changePack = (next: PackPromoState) => {
    setPack(next);
    const unit = packUnitCost(next);
    if (!next.packOn || !(unit > 0)) return;
    const margin = lenient(next.margin);
    set({
      cost: fieldText(roundHalfUp(unit, 0.01)),
      qty: String(packStockUnits(next)),
      ...(margin > 0 ? { price: String(priceFromMargin(unit, margin)) } : {}),
    });
  };

  const save = () => {
    const problem = newProductProblem(form, code);
    if (problem) {
      setError(problem);
      return;
    }
    const record = newProductRecord(code, form);
    act.saveProduct(record);
    onDone(String(record.name), unitsTyped(form.qty));
  };

  const cost = lenient(form.cost);
  const price = lenient(form.price);
  const margin = cost > 0 && price > 0 ? wholeMargin(cost, price) : null;
  const input = cn(inputClass, 'min-h-(--touch)');
  return (
    <div className="flex flex-col gap-4">
      <div className="rounded-lg border border-accent bg-surface-2 p-3">
        <p className="text-lg font-bold">Producto nuevo</p>
        <p className="text-sm text-fg-muted">{code}</p>
        <p className="text-sm">Este código no está cargado. Completá los datos y queda dado de alta.</p>
      </div>
      <Field label="Nombre">
        {(c) => (
          <input
            {...c}
            autoFocus
            maxLength={80}
            placeholder="Ej: Galletitas de agua 300g"
            className={input}
            value={form.name}
            onChange={(e) => set({ name: e.target.value })}
          />
        )}
      </Field>
      <div className="grid gap-3 sm:grid-cols-2">
        <Field label="Categoría">
          {(c) => (
            <>
              <input {...c} list="intake-categories" maxLength={40} className={input} value={form.category} onChange={(e) => set({ category: e.target.value })} />
              <datalist id="intake-categories">
                {categories.map((k) => (
                  <option key={k} value={k} />
                ))}
              </datalist>
            </>
          )}
        </Field>
        <Field label="Vencimiento">
          {(c) => <input {...c} type="date" className={input} value={form.expiry} onChange={(e) => set({ expiry: e.target.value })} />}
        </Field>
      </div>
      <QtyStepper label="Unidades que ingresan" value={form.qty} onChange={(qty) => set({ qty })} />
      <PackPanel state={pack} onChange={changePack} currentPrice={0} />
      <fieldset className="flex flex-col gap-3 rounded-lg border border-border p-3">
        <legend className="px-1 text-sm font-semibold">Precio con margen</legend>
        <div className="grid gap-3 sm:grid-cols-2">
          <Field label="Costo ($)">
            {(c) => <AmountInput {...c} className={input} value={form.cost} onChange={(e) => set({ cost: e.target.value })} />}
          </Field>
          <Field label="Precio de venta ($)">
            {(c) => <AmountInput {...c} className={input} value={form.price} onChange={(e) => set({ price: e.target.value })} />}
          </Field>
        </div>
        <div className="flex flex-wrap gap-2">
          {MARGIN_STEPS.map((m) => (
            <button
              key={m}
              type="button"
              disabled={!(cost > 0)}
              aria-pressed={price > 0 && margin === m}
              onClick={() => set({ price: String(priceFromMargin(cost, m)) })}
              className={cn(
                'min-h-(--touch) rounded-md border px-3 text-sm font-semibold disabled:opacity-50',
                price > 0 && margin === m ? 'border-accent bg-accent text-on-color' : 'border-border bg-surface',
              )}
            >
              +{m}%
            </button>
          ))}
        </div>
        {margin !== null && (
          <p className={cn('text-sm', price - cost < 0 && 'font-semibold text-danger-text')}>
            Ganancia por unidad: {money(price - cost)} ({margin}% sobre el costo)
          </p>
        )}
      </fieldset>
      <Field label="Stock mínimo de alerta">
        {(c) => <AmountInput {...c} kind="qty" className={input} value={form.minStock} onChange={(e) => set({ minStock: e.target.value })} />}
      </Field>
      <StepFooter error={error} confirmLabel="Guardar producto" onConfirm={save} onCancel={onCancel} />
    </div>
  );
}
