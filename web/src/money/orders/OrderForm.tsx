// "Cargar pedido" / "Editar pedido": who ordered, delivery, the products
// (searched by name or code) and a note. Lines keep the price they were added
// at; the delivery fee is the setting's at the time of saving.
import { useMemo, useState } from 'react';
import { money, qtyText } from '../../session/format';
import { fieldText, readAmount } from '../../session/records/amount';
import type { Order, OrderItem, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { Dialog } from '../../session/ui/Dialog';
import { Field } from '../../session/ui/Field';
import { fieldClass, FormError } from '../ui/Figure';
import { whatsappNumber } from '../whatsapp';
import { addProduct, feeOf, orderSuggestions, orderTotal, qtyOf } from './orderRules';
import { zoneText } from './shareTexts';

/** A line as the form holds it: the quantity as typed, read when used. */
type FormLine = Omit<OrderItem, 'qty'> & { qty: string };

const lineOf = (i: OrderItem): FormLine => ({ ...i, qty: fieldText(qtyOf(i.qty)) });

function typedQty(text: string): number {
  const r = readAmount(text, 'una cantidad');
  return qtyOf(r.ok ? r.value : 0);
}

export function OrderForm({ order, onClose }: { order: WithId<Order> | null; onClose: () => void }) {
  const { data, act } = useSession();
  const [customerName, setCustomerName] = useState(order ? String(order.customerName ?? '') : '');
  const [phone, setPhone] = useState(order ? String(order.phone ?? '') : '');
  const [delivery, setDelivery] = useState(order ? order.delivery === true : false);
  const [address, setAddress] = useState(order ? String(order.address ?? '') : '');
  const [note, setNote] = useState(order ? String(order.note ?? '') : '');
  const [lines, setLines] = useState<FormLine[]>(() => (order && Array.isArray(order.items) ? order.items.map(lineOf) : []));
  const [search, setSearch] = useState('');
  const [error, setError] = useState('');

  const fee = feeOf(data.settings.deliveryFee);
  const zone = zoneText(String(data.settings.deliveryZone ?? ''), 'envío');
  const found = useMemo(() => orderSuggestions(data.products, search), [data.products, search]);
  const items = lines.map((l) => ({ ...l, qty: typedQty(l.qty) }));
  const total = orderTotal(items, delivery, fee);

  const add = (product: (typeof data.products)[number]) => {
    setLines((ls) => addProduct(ls.map((l) => ({ ...l, qty: typedQty(l.qty) })), product).map(lineOf));
    setSearch('');
  };
  const setQty = (k: number, qty: string) => setLines((ls) => ls.map((l, i) => (i === k ? { ...l, qty } : l)));
  const remove = (k: number) => setLines((ls) => ls.filter((_, i) => i !== k));

  const save = () => {
    if (lines.length === 0) return setError('Agregá al menos un producto');
    const typedPhone = phone.trim();
    if (typedPhone) {
      const reading = whatsappNumber(typedPhone);
      if (!reading.ok) return setError(reading.message);
    }
    if (delivery && fee < 0) return setError('El costo del envío no puede ser negativo: corregilo en “Datos para los pedidos”.');
    act.saveOrder({
      id: order?.id,
      customerName: customerName.trim(),
      phone: typedPhone,
      address: delivery ? address.trim() : '',
      note: note.trim(),
      delivery,
      fee,
      items,
    });
    onClose();
  };

  return (
    <Dialog
      title={order ? 'Editar pedido' : 'Cargar pedido'}
      wide
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once onClick={save}>Guardar pedido</Button>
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
        <div className="grid gap-3 sm:grid-cols-2">
          <Field label="Cliente">
            {(c) => (
              <input {...c} className={fieldClass} autoFocus placeholder="Nombre de quien pidió" value={customerName} onChange={(e) => setCustomerName(e.target.value)} />
            )}
          </Field>
          <Field label="Teléfono (opcional)">
            {(c) => <input {...c} className={fieldClass} type="tel" inputMode="tel" value={phone} onChange={(e) => setPhone(e.target.value)} />}
          </Field>
        </div>
        <label className="inline-flex min-h-(--touch) items-center gap-2">
          <input type="checkbox" className="size-5" checked={delivery} onChange={(e) => setDelivery(e.target.checked)} />
          {`Es con envío a domicilio (se suma ${money(fee)} de ${zone})`}
        </label>
        {delivery && (
          <Field label="Dirección">
            {(c) => <input {...c} className={fieldClass} placeholder="Calle y número, referencias" value={address} onChange={(e) => setAddress(e.target.value)} />}
          </Field>
        )}
        <Field label="Productos">
          {(c) => (
            <input
              {...c}
              type="search"
              className={fieldClass}
              placeholder="Buscar producto por nombre o código"
              value={search}
              onChange={(e) => setSearch(e.target.value)}
              onKeyDown={(e) => {
                // Enter takes the first suggestion instead of saving a half-made order.
                if (e.key !== 'Enter') return;
                e.preventDefault();
                if (found[0]) add(found[0]);
              }}
            />
          )}
        </Field>
        {found.length > 0 && (
          <ul aria-label="Productos encontrados" className="divide-y divide-border rounded-md border border-border">
            {found.map((p) => (
              <li key={p.id}>
                <button type="button" className="flex w-full items-center gap-2 px-3 py-2 text-left hover:bg-surface-2" onClick={() => add(p)}>
                  <span className="min-w-0 flex-1 wrap-anywhere">{p.name}</span>
                  <span className="text-sm text-fg-muted">{`stock ${qtyText(p.stock)}`}</span>
                  <span className="font-semibold tabular-nums">{money(p.price)}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
        {lines.length > 0 && (
          <ul aria-label="Productos del pedido" className="divide-y divide-border rounded-md border border-border">
            {lines.map((l, k) => (
              <li key={`${l.productId ?? l.name}-${k}`} className="flex flex-wrap items-center gap-2 px-3 py-2">
                <span className="min-w-0 flex-1 basis-40 wrap-anywhere">{l.name}</span>
                <input
                  aria-label={`Cantidad de ${l.name}`}
                  className={`${fieldClass} w-20 text-right`}
                  inputMode="numeric"
                  value={l.qty}
                  onChange={(e) => setQty(k, e.target.value)}
                  onBlur={() => setQty(k, fieldText(typedQty(l.qty)))}
                />
                <span className="w-24 text-right font-semibold tabular-nums">{money(Number(l.price) * typedQty(l.qty))}</span>
                <Button variant="ghost" size="compact" aria-label={`Quitar ${l.name}`} onClick={() => remove(k)}>
                  Quitar
                </Button>
              </li>
            ))}
          </ul>
        )}
        <Field label="Nota (opcional)">
          {(c) => <input {...c} className={fieldClass} placeholder="Ej: entregar después de las 20 h" value={note} onChange={(e) => setNote(e.target.value)} />}
        </Field>
        <p className="flex items-baseline justify-between text-lg font-bold">
          <span>{delivery ? 'Total (con envío)' : 'Total'}</span>
          <span className="tabular-nums" data-testid="order-total">
            {money(total)}
          </span>
        </p>
        <FormError message={error} />
        <button type="submit" hidden />
      </form>
    </Dialog>
  );
}
