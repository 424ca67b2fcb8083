// "Actualizar precios": a percentage on the cost and/or sale price of a
// category, a brand or the whole catalog, with rounding, after a preview in
// which single products can be left out. Saved as one change through massPrice.
import { useMemo, useRef, useState } from 'react';
import { money, shortText } from '../../session/format';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { Dialog } from '../../session/ui/Dialog';
import { AmountInput } from '../../session/ui/AmountInput';
import { Field, inputClass } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';
import { useRowWindow } from '../windowing';
import type { Product, WithId } from '../../session/records/types';
import {
  newPrices,
  priceLabel,
  productsInScope,
  QUICK_PERCENTS,
  readPercent,
  ROUNDING_STEPS,
  scopeChoices,
  type PriceMode,
  type PriceRow,
  type PriceScope,
} from './bulkPrice';

const SCOPES: { key: PriceScope; label: string }[] = [
  { key: 'categoria', label: 'Una categoría' },
  { key: 'marca', label: 'Una marca / proveedor' },
  { key: 'todos', label: 'Todo el inventario' },
];

const MODES: { key: PriceMode; label: string }[] = [
  { key: 'ambos', label: 'Costo y precio de venta (mantiene el margen)' },
  { key: 'costo', label: 'Solo el costo' },
  { key: 'venta', label: 'Solo el precio de venta' },
];

export function BulkPriceDialog({ onClose }: { onClose: () => void }) {
  const { data, act } = useSession();
  const [scope, setScope] = useState<PriceScope>('categoria');
  const [choice, setChoice] = useState('');
  const [percentText, setPercentText] = useState('');
  const [mode, setMode] = useState<PriceMode>('ambos');
  const [step, setStep] = useState(10);
  const [leftOut, setLeftOut] = useState<ReadonlySet<string>>(new Set());

  const choices = useMemo(() => (scope === 'todos' ? [] : scopeChoices(data.products, scope)), [data.products, scope]);
  const read = readPercent(percentText);
  const percent = read && 'percent' in read ? read.percent : null;
  const scoped = useMemo(() => productsInScope(data.products, scope, choice), [data.products, scope, choice]);
  const rows = useMemo(
    () => (percent === null ? [] : scoped.map((p) => ({ product: p, next: newPrices(p, percent, mode, step) }))),
    [scoped, percent, mode, step],
  );
  const included = rows.filter((r) => !leftOut.has(r.product.id));

  const pickScope = (next: PriceScope) => {
    setScope(next);
    setChoice('');
    setLeftOut(new Set());
  };
  const toggle = (id: string) =>
    setLeftOut((set) => {
      const next = new Set(set);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const apply = () => {
    if (percent === null || included.length === 0) return;
    act.massPrice(
      included.map((r) => r.next),
      priceLabel(percent, mode, scope, choice),
    );
    onClose();
  };

  const input = cn(inputClass, 'min-h-(--touch)');
  const radio = 'flex min-h-(--touch) items-center gap-2';
  return (
    <Dialog
      wide
      title="Actualizar precios (aumento del proveedor / inflación)"
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button disabled={included.length === 0} className="disabled:opacity-50" onClick={apply}>
            Aplicar a {included.length} producto(s)
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-sm font-semibold">¿A qué productos?</legend>
          <div className="flex flex-wrap gap-x-4">
            {SCOPES.map((s) => (
              <label key={s.key} className={radio}>
                <input type="radio" name="price-scope" checked={scope === s.key} onChange={() => pickScope(s.key)} />
                {s.label}
              </label>
            ))}
          </div>
        </fieldset>
        {scope !== 'todos' && (
          <Field
            label={scope === 'categoria' ? 'Categoría' : 'Marca / proveedor'}
            hint={
              scope === 'marca' && choices.length === 0
                ? 'Cargá la marca en cada producto (Editar) para poder filtrar por ella'
                : undefined
            }
          >
            {(c) => (
              <select
                {...c}
                className={input}
                value={choice}
                onChange={(e) => {
                  setChoice(e.target.value);
                  setLeftOut(new Set());
                }}
              >
                <option value="">Elegir…</option>
                {choices.map((v) => (
                  <option key={v} value={v}>
                    {shortText(v, 60)}
                  </option>
                ))}
              </select>
            )}
          </Field>
        )}
        <Field
          label="Aumento (%)"
          error={read && 'error' in read ? read.error : undefined}
          hint="Para una baja usá un número negativo, ej: -5"
        >
          {(c) => (
            <AmountInput
              {...c}
              kind="percent"
              autoFocus
              placeholder="Ej: 8"
              maxLength={12}
              className={input}
              value={percentText}
              onChange={(e) => setPercentText(e.target.value)}
            />
          )}
        </Field>
        <div className="flex flex-wrap gap-2">
          {QUICK_PERCENTS.map((p) => (
            <Button key={p} variant="ghost" size="small" onClick={() => setPercentText(String(p))}>
              +{p}%
            </Button>
          ))}
        </div>
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-sm font-semibold">Qué se actualiza</legend>
          {MODES.map((m) => (
            <label key={m.key} className={radio}>
              <input type="radio" name="price-mode" checked={mode === m.key} onChange={() => setMode(m.key)} />
              {m.label}
            </label>
          ))}
        </fieldset>
        <Field label="Redondear el precio de venta">
          {(c) => (
            <select {...c} className={input} value={step} onChange={(e) => setStep(Number(e.target.value))}>
              {ROUNDING_STEPS.map((s) => (
                <option key={s.value} value={s.value}>
                  {s.label}
                </option>
              ))}
            </select>
          )}
        </Field>
        {rows.length === 0 ? (
          <p className="text-fg-muted">
            {percent !== null && (scope === 'todos' || choice)
              ? 'No hay productos para actualizar.'
              : 'Elegí los productos y el porcentaje para ver cómo quedan los precios antes de aplicar.'}
          </p>
        ) : (
          <PreviewRows rows={rows} leftOut={leftOut} toggle={toggle} />
        )}
      </div>
    </Dialog>
  );
}

const ROW_HEIGHT = 64;

interface PreviewProps {
  rows: { product: WithId<Product>; next: PriceRow }[];
  leftOut: ReadonlySet<string>;
  toggle: (id: string) => void;
}

/** The preview draws only the rows in view: a rise of the whole catalog previews thousands. */
function PreviewRows({ rows, leftOut, toggle }: PreviewProps) {
  const box = useRef<HTMLDivElement>(null);
  const win = useRowWindow(box, ROW_HEIGHT, rows.length, false);
  return (
    <div ref={box} className="rounded-lg border border-border">
      <div style={{ height: win.before }} />
      <ul aria-label="Vista previa">
        {rows.slice(win.start, win.end).map(({ product, next }) => {
          const out = leftOut.has(product.id);
          return (
            <li
              key={product.id}
              data-testid="price-row"
              style={{ height: ROW_HEIGHT }}
              className={cn('flex flex-col justify-center overflow-hidden border-b border-border px-2', out && 'opacity-50')}
            >
              <label className="flex min-w-0 items-center gap-2">
                <input type="checkbox" aria-label={`Incluir ${product.name}`} checked={!out} onChange={() => toggle(product.id)} />
                <span className="truncate font-semibold">{product.name}</span>
              </label>
              <p className="truncate text-sm">
                Costo {money(product.cost)} → <strong>{money(next.cost)}</strong> · Precio de venta {money(product.price)} →{' '}
                <strong>{money(next.price)}</strong>
              </p>
            </li>
          );
        })}
      </ul>
      <div style={{ height: win.after }} />
    </div>
  );
}
