// "Producto sin código": a line typed by hand, outside the stock.
import { useState, type KeyboardEvent } from 'react';
import { Button } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { Dialog } from '../../session/ui/Dialog';
import { AmountEcho } from '../../session/ui/AmountEcho';
import { Field, inputClass } from '../../session/ui/Field';
import type { CartLine } from '../cart';
import { MANUAL_START, manualLine, manualLineErrors, type ManualFields } from '../manualLine';

/** Longest text each field takes: a paste cannot run on (the checks then say what is wrong). */
const TYPED_MAX: Record<keyof ManualFields, number> = { description: 200, price: 14, qty: 10, cost: 14 };

export function ManualLineDialog({ onAdd, onClose }: { onAdd: (line: CartLine) => void; onClose: () => void }) {
  const [fields, setFields] = useState<ManualFields>(MANUAL_START);
  // A field says what is wrong once something is typed in it, or once adding was tried.
  const [tried, setTried] = useState(false);
  const errors = manualLineErrors(fields);
  const valid = Object.values(errors).every((m) => m === '');
  const shown = (key: keyof ManualFields) => (tried || fields[key].trim() !== '' ? errors[key] : '');
  const add = () => {
    setTried(true);
    if (valid) onAdd(manualLine(fields));
  };
  const onEnter = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      add();
    }
  };
  const input = (key: keyof ManualFields, extra: { placeholder?: string; numeric?: boolean; enter?: boolean }) => (
    <Field label={LABELS[key]} error={shown(key) || undefined}>
      {(control) => (
        <>
          <input
            {...control}
            value={fields[key]}
            maxLength={TYPED_MAX[key]}
            placeholder={extra.placeholder}
            inputMode={extra.numeric ? 'decimal' : undefined}
            autoComplete={extra.numeric ? 'off' : undefined}
            onChange={(e) => setFields({ ...fields, [key]: e.target.value })}
            onKeyDown={extra.enter ? onEnter : undefined}
            className={cn(inputClass, 'min-h-(--touch)')}
          />
          {extra.numeric && !shown(key) && <AmountEcho text={fields[key]} kind={key === 'qty' ? 'qty' : 'money'} />}
        </>
      )}
    </Field>
  );
  return (
    <Dialog
      title="Producto sin código"
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button onClick={add}>
            Agregar a la venta
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        {input('description', { placeholder: 'Varios' })}
        {input('price', { numeric: true, enter: true })}
        {input('qty', { numeric: true, enter: true })}
        {input('cost', { numeric: true, placeholder: 'Para que el informe calcule bien la ganancia' })}
      </div>
    </Dialog>
  );
}

const LABELS: Record<keyof ManualFields, string> = {
  description: 'Descripción (opcional)',
  price: 'Precio ($)',
  qty: 'Cantidad',
  cost: 'Costo unitario (opcional)',
};
