// How money was paid, from the methods a customer or a supplier is paid with.
import { CUSTOMER_PAYMENT_METHODS } from '../../session/records/lists';
import { Field } from '../../session/ui/Field';
import { fieldClass } from './Figure';

export function PaymentMethodField({ label, value, onChange }: { label: string; value: string; onChange: (method: string) => void }) {
  return (
    <Field label={label}>
      {(c) => (
        <select {...c} className={fieldClass} value={value} onChange={(e) => onChange(e.target.value)}>
          {CUSTOMER_PAYMENT_METHODS.map((m) => (
            <option key={m.value} value={m.value}>
              {m.label}
            </option>
          ))}
        </select>
      )}
    </Field>
  );
}
