// "Datos para los pedidos" (administrators): the shop's WhatsApp number, the
// delivery fee and the delivery zone, each saved when its field is left. What
// cannot be saved (a number that is not a phone, a negative fee) stays typed
// with its message and is not saved.
import { useEffect, useRef, useState } from 'react';
import { readAmount } from '../../session/records/amount';
import { useSession } from '../../session/SessionContext';
import { Field } from '../../session/ui/Field';
import { fieldClass } from '../ui/Figure';
import { amountField } from '../typedAmount';
import { whatsappNumber } from '../whatsapp';
import { AmountInput } from '../../session/ui/AmountInput';

/** A field that shows the stored value until someone types in it, and saves on leaving. */
function useSettingText(stored: string): [string, (v: string) => void, { onFocus: () => void; onBlurDone: () => void }] {
  const [text, setText] = useState(stored);
  const editing = useRef(false);
  useEffect(() => {
    if (!editing.current) setText(stored);
  }, [stored]);
  return [text, setText, { onFocus: () => (editing.current = true), onBlurDone: () => (editing.current = false) }];
}

function phoneError(typed: string): string {
  const text = typed.trim();
  if (!text) return '';
  const r = whatsappNumber(text);
  return r.ok ? '' : r.message;
}

function feeError(typed: string): string {
  const r = readAmount(typed);
  if (!r.ok) return r.message;
  return r.value < 0 ? 'El costo del envío no puede ser negativo.' : '';
}

export function OrderSettings() {
  const { data, act } = useSession();
  const s = data.settings;
  const [phone, setPhone, phoneEdit] = useSettingText(String(s.shopPhone ?? ''));
  const [fee, setFee, feeEdit] = useSettingText(amountField(Number(s.deliveryFee) || 0));
  const [zone, setZone, zoneEdit] = useSettingText(String(s.deliveryZone ?? ''));
  const [errors, setErrors] = useState({ phone: '', fee: '' });

  const leavePhone = () => {
    const problem = phoneError(phone);
    setErrors((e) => ({ ...e, phone: problem }));
    if (!problem) {
      act.setSettings({ shopPhone: phone.trim() });
      phoneEdit.onBlurDone();
    }
  };
  const leaveFee = () => {
    const problem = feeError(fee);
    setErrors((e) => ({ ...e, fee: problem }));
    if (problem) return;
    const r = readAmount(fee);
    act.setSettings({ deliveryFee: r.ok ? r.value : 0 });
    feeEdit.onBlurDone();
  };
  const leaveZone = () => {
    act.setSettings({ deliveryZone: zone.trim() });
    zoneEdit.onBlurDone();
  };

  return (
    <section aria-labelledby="order-data" className="rounded-lg border border-border bg-surface p-4">
      <h2 id="order-data" className="mb-3 font-bold">
        Datos para los pedidos
      </h2>
      <div className="grid gap-3 sm:grid-cols-3">
        <Field label="WhatsApp del kiosco" hint="Con característica, sin 0 ni 15" error={errors.phone}>
          {(c) => (
            <input
              {...c}
              className={fieldClass}
              type="tel"
              inputMode="tel"
              placeholder="543757123456"
              value={phone}
              onFocus={phoneEdit.onFocus}
              onChange={(e) => setPhone(e.target.value)}
              onBlur={leavePhone}
            />
          )}
        </Field>
        <Field label="Costo del envío ($)" error={errors.fee}>
          {(c) => (
            <AmountInput
              {...c}
              className={fieldClass}
              value={fee}
              onFocus={feeEdit.onFocus}
              onChange={(e) => setFee(e.target.value)}
              onBlur={leaveFee}
            />
          )}
        </Field>
        <Field label="Zona de reparto">
          {(c) => (
            <input
              {...c}
              className={fieldClass}
              placeholder="Ej.: Centro y barrios cercanos"
              value={zone}
              onFocus={zoneEdit.onFocus}
              onChange={(e) => setZone(e.target.value)}
              onBlur={leaveZone}
            />
          )}
        </Field>
      </div>
    </section>
  );
}
