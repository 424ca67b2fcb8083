// The customer form: a new customer or one being edited. The phone, when
// given, must be one a WhatsApp reminder can reach.
import { useState } from 'react';
import type { CustomerRecord } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { Dialog } from '../../session/ui/Dialog';
import { Field } from '../../session/ui/Field';
import { readAmount } from '../../session/records/amount';
import { amountField } from '../typedAmount';
import { fieldClass, FormError } from '../ui/Figure';
import { whatsappNumber } from '../whatsapp';
import { AmountInput } from '../../session/ui/AmountInput';

interface Props {
  customer: CustomerRecord | null;
  onClose: () => void;
}

export function CustomerForm({ customer, onClose }: Props) {
  const { act } = useSession();
  const [name, setName] = useState(customer?.name ?? '');
  const [phone, setPhone] = useState(String(customer?.phone ?? ''));
  const [limit, setLimit] = useState(customer && customer.limit > 0 ? amountField(customer.limit) : '');
  const [note, setNote] = useState(String(customer?.note ?? ''));
  const [error, setError] = useState({ field: '', message: '' });

  const save = () => {
    if (name.trim() === '') return setError({ field: 'name', message: 'Poné el nombre del cliente' });
    const typedPhone = phone.trim();
    if (typedPhone !== '') {
      const r = whatsappNumber(typedPhone);
      if (!r.ok) return setError({ field: 'phone', message: r.message });
    }
    const l = readAmount(limit, 'un límite');
    if (!l.ok) return setError({ field: 'limit', message: l.message });
    if (l.value < 0) return setError({ field: 'limit', message: 'El límite no puede ser negativo' });
    act.saveCustomer({
      ...(customer ? { id: customer.id, active: customer.active } : {}),
      name: name.trim(),
      phone: typedPhone,
      limit: l.value,
      note: note.trim(),
    });
    onClose();
  };

  const errorOf = (f: string) => (error.field === f ? error.message : undefined);
  return (
    <Dialog
      title={customer ? 'Editar cliente' : 'Nuevo cliente de fiado'}
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once onClick={save}>Guardar</Button>
        </>
      }
    >
      <form
        className="flex flex-col gap-3"
        onSubmit={(e) => {
          e.preventDefault();
          save();
        }}
      >
        <Field label="Nombre y apellido" error={errorOf('name')}>
          {(c) => <input {...c} className={fieldClass} value={name} autoFocus onChange={(e) => setName(e.target.value)} />}
        </Field>
        <Field label="Teléfono (opcional)" error={errorOf('phone')}>
          {(c) => (
            <input
              {...c}
              className={fieldClass}
              type="tel"
              inputMode="tel"
              placeholder="Ej: 3757 123456"
              value={phone}
              onChange={(e) => setPhone(e.target.value)}
            />
          )}
        </Field>
        <Field
          label="Límite de deuda ($)"
          error={errorOf('limit')}
          hint="Cuando la deuda llega a este monto, la caja no te deja seguir fiando. Dejalo en 0 si no querés límite."
        >
          {(c) => (
            <AmountInput {...c} className={fieldClass} placeholder="0" value={limit} onChange={(e) => setLimit(e.target.value)} />
          )}
        </Field>
        <Field label="Nota (opcional)">
          {(c) => (
            <input
              {...c}
              className={fieldClass}
              placeholder="Ej: vecino de la esquina, paga los viernes"
              value={note}
              onChange={(e) => setNote(e.target.value)}
            />
          )}
        </Field>
        {error.field === 'form' && <FormError message={error.message} />}
        <button type="submit" hidden />
      </form>
    </Dialog>
  );
}
