// The product editor: every field of a product, the margin calculator with the
// pack panel, the internal code generator and the product picture.
import { useState } from 'react';
import { money } from '../session/format';
import { roundCents } from '../session/records/num';
import type { Product, WithId } from '../session/records/types';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { Dialog } from '../session/ui/Dialog';
import { Field, inputClass } from '../session/ui/Field';
import { cn } from '../session/ui/cn';
import { editorError, formOf, savedRecord, type EditorForm } from './editorForm';
import { MarginSteps } from './MarginSteps';
import { PackPanel } from './PackPanel';
import { lookupPhoto, readPhotoFile } from './photo';
import {
  initialPackPromo,
  lenient,
  marginOnCost,
  nextInternalCode,
  packUnitCost,
  priceFromMargin,
  type PackPromoState,
} from './pricing';
import { ProductPicture } from './ProductPicture';

interface ProductEditorProps {
  product: WithId<Product> | null;
  categories: readonly string[];
  demo?: boolean;
  onClose: () => void;
}

const NO_PHOTO = 'Open Food Facts no tiene foto de este código (o no hay internet)';

export function ProductEditor({ product, categories, demo = false, onClose }: ProductEditorProps) {
  const { data, act } = useSession();
  const [form, setForm] = useState<EditorForm>(() => formOf(product, demo));
  const [pack, setPack] = useState<PackPromoState>(initialPackPromo);
  const [otherPct, setOtherPct] = useState('');
  const [error, setError] = useState('');
  const [photoMsg, setPhotoMsg] = useState('');
  const [looking, setLooking] = useState(false);
  const set = (change: Partial<EditorForm>) => setForm((f) => ({ ...f, ...change }));
  const listId = 'editor-categories';

  const cost = lenient(form.cost);
  const price = lenient(form.price);
  const margin = marginOnCost(cost, price);
  const applyMargin = (pct: number | string) => set({ price: String(priceFromMargin(form.cost, pct)) });

  const onPack = (next: PackPromoState) => {
    setPack(next);
    const unit = packUnitCost(next);
    if (!next.packOn || unit <= 0) return;
    const change: Partial<EditorForm> = { cost: String(roundCents(unit)) };
    if (lenient(next.margin) > 0) change.price = String(priceFromMargin(unit, next.margin));
    set(change);
  };

  const save = () => {
    const message = editorError(form, data.products, product?.id ?? null);
    if (message) {
      setError(message);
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
          <Button onClick={save}>Guardar</Button>
        </>
      }
    >
      <div className="grid gap-4 sm:grid-cols-2">
        <Field
          label="Código de barras"
          hint="¿El producto no tiene código (pan, fraccionados, sándwiches)? Tocá “Generar código interno”."
        >
          {(c) => (
            <div className="flex gap-2">
              <input
                {...c}
                autoFocus={!product}
                className={cn(inputClass, 'min-h-(--touch) font-mono')}
                value={form.barcode}
                onChange={(e) => set({ barcode: e.target.value })}
              />
              {form.barcode === '' && (
                <Button
                  variant="ghost"
                  size="compact"
                  onClick={() => {
                    const code = nextInternalCode(data.products);
                    set({ barcode: code, internalCode: code });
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
        >
          {text('internalCode', { placeholder: 'Ej: K0001' })}
        </Field>
        <Field label="Nombre">{text('name')}</Field>
        <Field label="Categoría">{text('category', { list: listId })}</Field>
        <datalist id={listId}>
          {categories.map((c) => (
            <option key={c} value={c} />
          ))}
        </datalist>
        <Field label="Marca / proveedor" hint="Sirve para actualizar precios por marca">
          {text('brand')}
        </Field>
        <Field label="Fecha de vencimiento">{text('expiry', { type: 'date' })}</Field>
        <Field label="Stock actual" hint={product ? 'Para cambiarlo usá Ingreso / Baja (queda auditado)' : undefined}>
          {text('stock', { type: 'number', min: 0, disabled: !!product })}
        </Field>
        <Field label="Stock mínimo de alerta">{text('minStock', { type: 'number', min: 0 })}</Field>
      </div>

      <div className="mt-4 flex flex-wrap items-start gap-3">
        <ProductPicture product={{ ...form }} size={72} />
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <Field label="Foto del producto (pegá un link o subí una imagen)">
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
          <Field label="Costo de compra ($)">{text('cost', { type: 'number', min: 0, step: 'any' })}</Field>
          <Field label="Precio de venta al público ($)">{text('price', { type: 'number', min: 0, step: 'any' })}</Field>
        </div>
        <PackPanel state={pack} onChange={onPack} currentPrice={price} />
        <MarginSteps
          active={price > 0 ? Math.round(margin) : null}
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
            <dd className="font-bold">{cost > 0 ? `${Math.round(margin)}%` : '—'}</dd>
          </div>
        </dl>
      </section>
      {error && (
        <p role="alert" className="mt-4 rounded-md border border-danger bg-danger-soft p-3 text-danger-text">
          {error}
        </p>
      )}
    </Dialog>
  );
}
