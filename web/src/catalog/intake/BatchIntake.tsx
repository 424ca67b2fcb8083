// "Cargar con cámara": goods that arrived, scanned one after another (camera,
// photo, typed code or a keyboard-like reader). Each product is recorded when
// its step is confirmed, so closing never loses what was loaded. The batch's
// supplier and how it was paid are asked once and apply to every intake.
import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { Check, Search } from 'lucide';
import { signal } from '../../counter/barcode/signal';
import { qtyText, shortText } from '../../session/format';
import { randomId } from '../../session/records/ids';
import type { Product, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { Button, IconButton } from '../../session/ui/Button';
import { Field, inputClass } from '../../session/ui/Field';
import { Icon } from '../../session/ui/Icon';
import { cn } from '../../session/ui/cn';
import { PAYMENT_METHODS } from '../StockDialog';
import { CameraBox } from './CameraBox';
import { FoundStep } from './FoundStep';
import { batchHeader, stepForCode, typedCodeError, type BatchEntry, type IntakeStep } from './intakeFlow';
import { NewStep } from './NewStep';

/** A mouse or touchpad: a PC, where a code reader types into the focused field. */
const finePointer = () => typeof matchMedia === 'function' && matchMedia('(pointer: fine)').matches;

export function BatchIntake({ onClose }: { onClose: () => void }) {
  const { data, isAdmin } = useSession();
  const titleId = useId();
  const [step, setStep] = useState<IntakeStep>('scan');
  const [code, setCode] = useState('');
  const [productId, setProductId] = useState('');
  const [typed, setTyped] = useState('');
  const [supplier, setSupplier] = useState('');
  const [method, setMethod] = useState('efectivo');
  const [entries, setEntries] = useState<BatchEntry[]>([]);
  const [error, setError] = useState('');
  const products = useRef(data.products);
  products.current = data.products;
  const admin = useRef(isAdmin);
  admin.current = isAdmin;
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') close.current();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  const take = useCallback((text: string) => {
    const found = text.trim();
    signal();
    setError('');
    setCode(found);
    const next = stepForCode(products.current, found, admin.current);
    if (next.step === 'item') setProductId(next.product.id);
    setStep(next.step);
  }, []);

  const search = () => {
    const problem = typedCodeError(products.current, typed);
    if (problem) {
      setError(problem);
      return;
    }
    setTyped('');
    take(typed);
  };

  const backToScan = () => {
    setStep('scan');
    setCode('');
  };
  const loaded = (name: string, qty: number, isNew: boolean) => {
    setEntries((list) => [{ key: randomId(Math.random, Date.now()), name, qty, isNew }, ...list]);
    backToScan();
  };

  const product: WithId<Product> | undefined = data.products.find((p) => p.id === productId);
  const help = PAYMENT_METHODS.find((m) => m.key === method)?.help;
  const input = cn(inputClass, 'min-h-(--touch)');

  return (
    <div role="dialog" aria-modal="true" aria-labelledby={titleId} className="fixed inset-0 z-50 flex flex-col bg-surface text-fg">
      <header className="flex items-center gap-3 border-b border-border px-4 py-2">
        <div className="min-w-0 flex-1">
          <h2 id={titleId} className="text-lg font-bold">
            Cargar con cámara
          </h2>
          <p className="text-sm text-fg-muted" data-testid="batch-count">
            {batchHeader(entries)}
          </p>
        </div>
        <Button variant={entries.length > 0 ? 'success' : 'ghost'} onClick={onClose}>
          {entries.length > 0 ? 'Terminar' : 'Cerrar'}
        </Button>
      </header>
      <div className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto flex max-w-xl flex-col gap-4 p-4">
          {step === 'scan' && (
            <>
              <CameraBox onCode={take} error={error} setError={setError} />
              <form
                className="flex flex-col gap-1"
                onSubmit={(e) => {
                  e.preventDefault();
                  search();
                }}
              >
                <label htmlFor="intake-code" className="text-sm font-semibold">
                  O escribí el código (también sirve un lector Bluetooth)
                </label>
                <div className="flex gap-2">
                  <input
                    id="intake-code"
                    // A USB or Bluetooth reader types into the focused field: on a PC the code
                    // field has it when the screen opens and after each product. A phone would
                    // pop its keyboard over the camera instead.
                    autoFocus={finePointer()}
                    inputMode="text"
                    autoComplete="off"
                    maxLength={48}
                    placeholder="7790001000011"
                    className={input}
                    value={typed}
                    onChange={(e) => setTyped(e.target.value)}
                  />
                  <IconButton icon={Search} label="Buscar" type="submit" variant="primary" />
                </div>
              </form>
              <Field label="Proveedor de esta tanda (opcional)">
                {(c) => (
                  <input
                    {...c}
                    maxLength={60}
                    placeholder="Ej: Distribuidora Norte"
                    className={input}
                    value={supplier}
                    onChange={(e) => setSupplier(e.target.value)}
                  />
                )}
              </Field>
              <Field label="¿Cómo se pagó esta tanda?" hint={help}>
                {(c) => (
                  <select {...c} className={input} value={method} onChange={(e) => setMethod(e.target.value)}>
                    {PAYMENT_METHODS.map((m) => (
                      <option key={m.key} value={m.key}>
                        {m.label}
                      </option>
                    ))}
                  </select>
                )}
              </Field>
              {entries.length > 0 && (
                <section aria-labelledby={`${titleId}-list`}>
                  <h3 id={`${titleId}-list`} className="mb-2 font-semibold">
                    Cargado en esta sesión
                  </h3>
                  <ul className="flex flex-col divide-y divide-border rounded-lg border border-border" data-testid="batch-list">
                    {entries.map((e) => (
                      <li key={e.key} className="flex items-center gap-2 p-2">
                        <Icon icon={Check} size={18} className="text-ok-text" />
                        <span className="min-w-0 flex-1 truncate">{shortText(e.name, 60)}</span>
                        {e.isNew && <span className="rounded-full bg-accent px-2 text-xs font-semibold text-on-color">nuevo</span>}
                        <strong>+{qtyText(e.qty)}</strong>
                      </li>
                    ))}
                  </ul>
                </section>
              )}
            </>
          )}
          {step === 'item' && product && (
            <FoundStep
              key={code}
              product={product}
              code={code}
              supplier={supplier.trim()}
              method={method}
              onDone={(qty) => loaded(product.name, qty, false)}
              onCancel={backToScan}
            />
          )}
          {step === 'item' && !product && (
            <p role="alert" className="font-semibold text-danger-text">
              Ese producto ya no existe.{' '}
              <Button variant="ghost" onClick={backToScan}>
                Escanear otro
              </Button>
            </p>
          )}
          {step === 'new' && <NewStep code={code} onDone={(name, qty) => loaded(name, qty, true)} onCancel={backToScan} />}
          {step === 'unknown' && (
            <div className="flex flex-col gap-3 rounded-lg border border-warn bg-warn-soft p-4">
              <p className="text-lg font-bold">Producto no cargado</p>
              <p className="text-sm">{code}</p>
              <p>Este código todavía no está en el sistema. Pedile al encargado que lo dé de alta y volvé a escanearlo.</p>
              <div>
                <Button onClick={backToScan}>Escanear otro</Button>
              </div>
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
