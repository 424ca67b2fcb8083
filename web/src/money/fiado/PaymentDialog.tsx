// "Cobrar": a customer pays all or part of what they owe.
import { useState } from 'react';
import { localDay, localTime } from '../../session/records/clock';
import type { CustomerRecord } from '../../session/records/types';
import { money } from '../../session/format';
import { useSession } from '../../session/SessionContext';
import { Button, buttonClass } from '../../session/ui/Button';
import { Dialog } from '../../session/ui/Dialog';
import { Field } from '../../session/ui/Field';
import { halfOf, paymentError } from '../accountRules';
import { amountField, typedAmount } from '../typedAmount';
import { PaymentMethodField } from '../ui/PaymentMethodField';
import { DateTimeFields } from '../ui/DateTimeFields';
import { fieldClass, FormError } from '../ui/Figure';
import { whatsappLink, whatsappNumber } from '../whatsapp';
import { AmountInput } from '../../session/ui/AmountInput';

export function PaymentDialog({ customer, onClose }: { customer: CustomerRecord; onClose: () => void }) {
  const { act } = useSession();
  const debt = customer.debt;
  const today = localDay(new Date());
  const [amount, setAmount] = useState(debt > 0 ? amountField(debt) : '0');
  const [method, setMethod] = useState('efectivo');
  const [note, setNote] = useState('');
  const [date, setDate] = useState(today);
  const [time, setTime] = useState(localTime(new Date()));
  const [error, setError] = useState('');

  const rest = debt - typedAmount(amount);
  const phone = String(customer.phone ?? '').trim();
  const chat = phone ? whatsappNumber(phone) : null;

  const pay = () => {
    const problem = paymentError(amount, debt) ?? (date > localDay(new Date()) ? 'La fecha no puede ser posterior a hoy' : null);
    if (problem) return setError(problem);
    act.payAccount({ customerId: customer.id, amount: typedAmount(amount), method, note: note.trim(), date: date || today, time });
    onClose();
  };

  return (
    <Dialog
      title={`Cobrar a ${customer.name}`}
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once variant="success" onClick={pay}>
            Registrar pago
          </Button>
        </>
      }
    >
      <form
        className="flex flex-col gap-3"
        onSubmit={(e) => {
          e.preventDefault();
          pay();
        }}
      >
        <p className="text-lg">
          Debe <strong className="tabular-nums">{money(debt)}</strong>
        </p>
        <Field label="¿Cuánto te paga? ($)">
          {(c) => (
            <AmountInput {...c} className={fieldClass} autoFocus value={amount} onChange={(e) => setAmount(e.target.value)} />
          )}
        </Field>
        <div className="flex flex-wrap gap-2">
          <Button variant="ghost" size="small" onClick={() => setAmount(amountField(debt))}>
            {`Todo (${money(debt)})`}
          </Button>
          <Button variant="ghost" size="small" onClick={() => setAmount(amountField(halfOf(debt)))}>
            La mitad
          </Button>
        </div>
        <PaymentMethodField label="¿Cómo te paga?" value={method} onChange={setMethod} />
        <DateTimeFields date={date} time={time} max={today} onDate={(d) => setDate(d || date)} onTime={setTime} />
        <Field label="Nota (opcional)">
          {(c) => <input {...c} className={fieldClass} value={note} onChange={(e) => setNote(e.target.value)} />}
        </Field>
        <p className="text-sm">
          {rest > 0 ? `Le quedan debiendo ${money(rest)}.` : 'Queda al día.'}
          {method === 'efectivo' ? ' El efectivo entra a la caja del día.' : ' No entra a la caja en efectivo.'}
        </p>
        {chat?.ok && (
          <a className={buttonClass('ghost', 'small')} href={whatsappLink(chat.digits)} target="_blank" rel="noopener noreferrer">
            Escribirle por WhatsApp
          </a>
        )}
        {chat && !chat.ok && <p className="text-sm text-fg-muted">{`El teléfono guardado no sirve para WhatsApp: ${chat.message}`}</p>}
        <FormError message={error} />
        <button type="submit" hidden />
      </form>
    </Dialog>
  );
}
