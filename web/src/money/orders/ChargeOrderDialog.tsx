// "Cobrar el pedido de …": the lines, a warning for what is short in stock,
// how the customer pays, and one press that records the sale and marks the
// order delivered together. The dialog follows the order live: charged on
// another device meanwhile, it says so and charges nothing.
import { useMemo, useState } from 'react';
import { money } from '../../session/format';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { Dialog } from '../../session/ui/Dialog';
import { Field } from '../../session/ui/Field';
import { fieldClass } from '../ui/Figure';
import { customerOf, feeOf, orderTotal, qtyOf, stockShortages } from './orderRules';

const METHODS = [
  { value: 'efectivo', label: 'Efectivo' },
  { value: 'transferencia', label: 'Transferencia' },
  { value: 'qr', label: 'QR' },
  { value: 'debito', label: 'Débito' },
  { value: 'cuenta', label: 'Fiado (queda en la cuenta del cliente)' },
] as const;

const byName = new Intl.Collator('es', { sensitivity: 'base', numeric: true });

export function ChargeOrderDialog({ orderId, onClose }: { orderId: string; onClose: () => void }) {
  const { data, act } = useSession();
  const [method, setMethod] = useState('efectivo');
  const [customerId, setCustomerId] = useState('');
  const order = data.orders.find((o) => o.id === orderId);
  const products = useMemo(() => new Map(data.products.map((p) => [p.id, p])), [data.products]);
  const customers = useMemo(() => data.customers.filter((c) => c.active).sort((a, b) => byName.compare(a.name, b.name)), [data.customers]);

  if (!order) {
    return (
      <Dialog title="Cobrar el pedido" onClose={onClose} footer={<Button variant="ghost" onClick={onClose}>Cerrar</Button>}>
        <p role="alert">Este pedido ya no existe: lo borraron desde otro equipo.</p>
      </Dialog>
    );
  }

  const items = Array.isArray(order.items) ? order.items : [];
  const fee = feeOf(order.fee);
  const withFee = order.delivery === true && fee > 0;
  const total = orderTotal(items, withFee, fee);
  const short = stockShortages(items, products);
  const pending = order.status === 'pendiente';
  const customer = customers.find((c) => c.id === customerId);
  const ready = pending && (method !== 'cuenta' || customer !== undefined);

  const charge = () => {
    if (!ready) return;
    act.chargeOrder(order.id, { method, customer: method === 'cuenta' && customer ? { id: customer.id, name: customer.name } : null });
    onClose();
  };

  return (
    <Dialog
      title={`Cobrar el pedido de ${customerOf(order, 'cliente')}`}
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once variant="success" disabled={!ready} onClick={charge}>
            {`Cobrar ${money(total)}`}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <ul aria-label="Detalle del pedido" className="divide-y divide-border">
          {items.map((i, k) => (
            <li key={k} className="flex justify-between gap-2 py-1">
              <span className="wrap-anywhere">{`${qtyOf(i.qty)} × ${i.name}`}</span>
              <span className="tabular-nums">{money(Number(i.price) * qtyOf(i.qty))}</span>
            </li>
          ))}
          {withFee && (
            <li className="flex justify-between gap-2 py-1">
              <span>Envío</span>
              <span className="tabular-nums">{money(fee)}</span>
            </li>
          )}
          <li className="flex justify-between gap-2 py-1 text-lg font-bold">
            <span>Total</span>
            <span className="tabular-nums">{money(total)}</span>
          </li>
        </ul>
        {!pending && (
          <p role="alert" className="rounded-md border border-danger-line bg-danger-soft px-3 py-2 text-sm text-danger-text">
            Este pedido ya se cobró en otro equipo: no se vuelve a cobrar.
          </p>
        )}
        {pending && short.length > 0 && (
          <p role="alert" className="rounded-md border border-warn-line bg-warn-soft px-3 py-2 text-sm text-warn-text">
            {`Ojo: no hay stock suficiente de ${short.join(', ')}. Se va a registrar igual y el stock queda en cero.`}
          </p>
        )}
        <Field label="¿Cómo paga?">
          {(c) => (
            <select {...c} className={fieldClass} value={method} onChange={(e) => setMethod(e.target.value)}>
              {METHODS.map((m) => (
                <option key={m.value} value={m.value}>
                  {m.label}
                </option>
              ))}
            </select>
          )}
        </Field>
        {method === 'cuenta' && (
          <Field label="Cliente de la cuenta">
            {(c) => (
              <select {...c} className={fieldClass} value={customerId} onChange={(e) => setCustomerId(e.target.value)}>
                <option value="">Elegir…</option>
                {customers.map((cu) => (
                  <option key={cu.id} value={cu.id}>
                    {cu.debt > 0 ? `${cu.name} (debe ${money(cu.debt)})` : cu.name}
                  </option>
                ))}
              </select>
            )}
          </Field>
        )}
        <p className="text-sm text-fg-muted">Al cobrar se registra la venta, se descuenta el stock y el pedido pasa a “entregado”.</p>
      </div>
    </Dialog>
  );
}
