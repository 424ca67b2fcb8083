// The product editor: every field of a product, the margin calculator with the
// pack panel, the internal code generator and the product picture.
import { useState } from 'react';
import { money } from '../session/format';
import { fieldText } from '../session/records/amount';
import { roundCents } from '../session/records/num';
import type { AmountKind } from '../session/amountEcho';
import { AmountEcho } from '../session/ui/AmountEcho';
import type { Product, WithId } from '../session/records/types';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { Dialog } from '../session/ui/Dialog';
import { Field, inputClass } from '../session/ui/Field';
import { useRevealInvalid } from '../session/ui/useRevealInvalid';
import { cn } from '../session/ui/cn';
import { BELOW_COST, editorProblem, formOf, priceBelowCost, savedRecord, type EditorField, type EditorForm, type EditorProblem } from './editorForm';
import { MarginSteps } from './MarginSteps';
import { PackPanel } from './PackPanel';
import { lookupPhoto, readPhotoFile } from './photo';
import {
  initialPackPromo,
  lenient,
  nextInternalCode,
  packUnitCost,
  priceFromMargin,
  type PackPromoState,
  wholeMargin,
} from './pricing';
import { ProductPicture } from './ProductPicture';

interface ProductEditorProps {
  product: WithId<Product> | null;
  categories: readonly string[];
  demo?: boolean;
  onClose: () => void;
}

const NO_PHOTO = 'Open Food Facts no tiene foto de este código (o no hay internet)';

/** The most a field takes as typed: a pasted page stops here, and the checks say what is too long. */
const TYPED_MAX = { text: 200, code: 60 };

export function ProductEditor({ product, categories, demo = false, onClose }: ProductEditorProps) {
  const { data, act } = useSession();
  const [form, setForm] = useState<EditorForm>(() => formOf(product, demo));
  const [pack, setPack] = useState<PackPromoState>(initialPackPromo);
  const [otherPct, setOtherPct] = useState('');
  const [problem, setProblem] = useState<EditorProblem | null>(null);
  // The cost and price already asked about ("¿Seguro?…"): a second "Guardar" saves them.
  const [warned, setWarned] = useState<string | null>(null);
  const [photoMsg, setPhotoMsg] = useState('');
  const [looking, setLooking] = useState(false);
  const set = (change: Partial<EditorForm>) => {
    setForm((f) => ({ ...f, ...change }));
    // A message goes once its field is being fixed (the question about the price, once cost or price change).
    if (problem && (problem.field in change || (problem.message === BELOW_COST && 'cost' in change))) setProblem(null);
  };
  const errorOf = (field: EditorField) => (problem?.field === field ? problem.message : undefined);
  const listId = 'editor-categories';

  const cost = lenient(form.cost);
  const price = lenient(form.price);
  const applyMargin = (pct: number | string) => set({ price: String(priceFromMargin(form.cost, pct)) });

  const onPack = (next: PackPromoState) => {
    setPack(next);
    const unit = packUnitCost(next);
    if (!next.packOn || unit <= 0) return;
    const change: Partial<EditorForm> = { cost: fieldText(roundCents(unit)) };
    if (lenient(next.margin) > 0) change.price = String(priceFromMargin(unit, next.margin));
    set(change);
  };

  const pricePair = `${cost}/${price}`;
  const belowCost = priceBelowCost(cost, price);
  const asking = belowCost && warned === pricePair;

  useRevealInvalid(problem);

  const save = () => {
    const found = editorProblem(form, data.products, product);
    if (found) {
      setProblem({ ...found });
      return;
    }
    if (belowCost && !asking) {
      setWarned(pricePair);
      setProblem({ field: 'price', message: BELOW_COST });
      return;
    }
    act.saveProduct(savedRecord(form, product));
    onClose();
  };

  const upload = async (file: File | undefined) => {
    if (!file) return;
    set({ image: '' });
    setPhotoMsg('');
    try {
      set({ image: await readPhotoFile(file, 320) });
    } catch {
      setPhotoMsg('No se pudo leer esa imagen');
    }
  };

  const lookup = async () => {
    setLooking(true);
    setPhotoMsg('');
    try {
      const found = await lookupPhoto(form.barcode.trim());
      if (found) set({ image: found });
      else setPhotoMsg(NO_PHOTO);
    } catch {
      setPhotoMsg(NO_PHOTO);
    } finally {
      setLooking(false);
    }
  };

  const text = (key: keyof EditorForm, extra: Record<string, unknown> = {}) => (c: object) => (
    <input {...c} {...extra} className={cn(inputClass, 'min-h-(--touch)')} value={String(form[key])} onChange={(e) => set({ [key]: e.target.value })} />
  );
  const amount = (key: 'stock' | 'minStock' | 'cost' | 'price', kind: AmountKind, extra: Record<string, unknown> = {}) => (c: object) => (
    <>
      {text(key, { inputMode: 'decimal', autoComplete: 'off', ...extra })(c)}
      <AmountEcho text={form[key]} kind={kind} />
    </>
  );

  return (
    <Dialog
      wide
      title={product ? 'Editar producto' : 'Nuevo producto'}
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once onClick={save}>{asking ? 'Guardar igual' : 'Guardar'}</Button>
        </>
      }
    >
      <div className="grid gap-4 sm:grid-cols-2">
        <Field
          label="Código de barras"
          hint="¿El producto no tiene código (pan, fraccionados, sándwiches)? Tocá “Generar código interno”."
          error={errorOf('barcode')}
        >
          {(c) => (
            <div className="flex gap-2">
              <input
                {...c}
                autoFocus={!product}
                className={cn(inputClass, 'min-h-(--touch) font-mono')}
                maxLength={TYPED_MAX.code}
                inputMode="numeric"
                value={form.barcode}
                onChange={(e) => set({ barcode: e.target.value })}
              />
              {form.barcode === '' && (
                <Button
                  variant="ghost"
                  size="compact"
                  onClick={() => {
                    // A code the person typed as the internal one stays theirs.
                    const code = nextInternalCode(data.products);
                    set(form.internalCode.trim() === '' ? { barcode: code, internalCode: code } : { barcode: code });
                  }}
                >
                  Generar código interno
                </Button>
              )}
            </div>
          )}
        </Field>
        <Field
          label="Código interno (opcional)"
          hint="Un código corto propio para escribir rápido en la caja. Funciona igual que el código de barras."
          error={errorOf('internalCode')}
        >
          {text('internalCode', { placeholder: 'Ej: K0001', maxLength: TYPED_MAX.code })}
        </Field>
        <Field label="Nombre" error={errorOf('name')}>
          {text('name', { maxLength: TYPED_MAX.text })}
        </Field>
        <Field label="Categoría" error={errorOf('category')}>
          {text('category', { list: listId, maxLength: TYPED_MAX.text })}
        </Field>
        <datalist id={listId}>
          {categories.map((c) => (
            <option key={c} value={c} />
          ))}
        </datalist>
        <Field label="Marca / proveedor" hint="Sirve para actualizar precios por marca" error={errorOf('brand')}>
          {text('brand', { maxLength: TYPED_MAX.text })}
        </Field>
        <Field label="Fecha de vencimiento" error={errorOf('expiry')}>
          {text('expiry', { type: 'date', max: '2999-12-31' })}
        </Field>
        <Field
          label="Stock actual"
          hint={product ? 'Para cambiarlo usá Ingreso / Baja (queda auditado)' : undefined}
          error={errorOf('stock')}
        >
          {amount('stock', 'qty', { disabled: !!product })}
        </Field>
        <Field label="Stock mínimo de alerta" error={errorOf('minStock')}>
          {amount('minStock', 'qty')}
        </Field>
      </div>

      <div className="mt-4 flex flex-wrap items-start gap-3">
        <ProductPicture product={{ ...form }} size={72} />
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <Field label="Foto del producto (pegá un link o subí una imagen)" error={errorOf('image')}>
            {(c) => (
              <input
                {...c}
                className={cn(inputClass, 'min-h-(--touch)')}
                placeholder="https://…"
                value={form.image.startsWith('data:') ? '' : form.image}
                onChange={(e) => set({ image: e.target.value })}
              />
            )}
          </Field>
          <div className="flex flex-wrap gap-2">
            <label className="inline-flex min-h-(--touch) cursor-pointer items-center rounded-md border border-border bg-surface px-3 text-sm font-semibold">
              Subir foto
              <input type="file" accept="image/*" className="sr-only" onChange={(e) => void upload(e.target.files?.[0])} />
            </label>
            <Button variant="ghost" size="small" disabled={looking || form.barcode.trim() === ''} onClick={() => void lookup()}>
              {looking ? 'Buscando…' : 'Buscar foto automática'}
            </Button>
            {form.image !== '' && (
              <Button variant="ghost" size="small" onClick={() => set({ image: '' })}>
                Quitar
              </Button>
            )}
          </div>
          {photoMsg && <p className="text-sm text-warn-text">{photoMsg}</p>}
        </div>
      </div>

      <section data-tour="margin" className="mt-4 flex flex-col gap-3 rounded-lg border border-border p-3">
        <h3 className="font-bold">Calculadora de margen</h3>
        <div className="grid gap-3 sm:grid-cols-2">
          <Field label="Costo de compra ($)" error={errorOf('cost')}>
            {amount('cost', 'money')}
          </Field>
          <Field label="Precio de venta al público ($)" error={errorOf('price')}>
            {amount('price', 'money')}
          </Field>
        </div>
        <PackPanel state={pack} onChange={onPack} currentPrice={price} />
        <MarginSteps
          active={price > 0 ? wholeMargin(cost, price) : null}
          disabled={cost === 0}
          onStep={applyMargin}
          other={otherPct}
          onOther={setOtherPct}
        >
          <Button variant="ghost" size="small" disabled={cost === 0 || otherPct.trim() === ''} onClick={() => applyMargin(otherPct)}>
            Aplicar
          </Button>
        </MarginSteps>
        <dl className="grid grid-cols-3 gap-2 text-center">
          <div>
            <dt className="text-xs text-fg-muted">Precio final</dt>
            <dd className="font-bold">{money(price)}</dd>
          </div>
          <div>
            <dt className="text-xs text-fg-muted">Ganancia neta</dt>
            <dd className={cn('font-bold', price - cost < 0 ? 'text-danger-text' : 'text-ok-text')}>{money(price - cost)}</dd>
          </div>
          <div>
            <dt className="text-xs text-fg-muted">Margen s/ costo</dt>
            <dd className="font-bold">{cost > 0 ? `${wholeMargin(cost, price)}%` : '—'}</dd>
          </div>
        </dl>
      </section>
    </Dialog>
  );
}
