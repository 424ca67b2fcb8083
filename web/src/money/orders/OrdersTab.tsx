// The orders tab: what waits to go out (or every order), each with its
// charge, a chat with the customer, edit and delete.
import { ClipboardList, MessageCircle, Pencil, Plus, Trash2 } from 'lucide';
import { useMemo, useState } from 'react';
import { dayTimeText, money } from '../../session/format';
import type { Order, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { Button, buttonClass, IconButton } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { Confirm } from '../../session/ui/Confirm';
import { EmptyState } from '../../session/ui/EmptyState';
import { Icon } from '../../session/ui/Icon';
import { Pill } from '../ui/Figure';
import { whatsappLink, whatsappNumber } from '../whatsapp';
import { ChargeOrderDialog } from './ChargeOrderDialog';
import { OrderForm } from './OrderForm';
import { customerOf, itemsText, orderList, pendingTotals } from './orderRules';

type Editing = { order: WithId<Order> | null } | null;

export function OrdersTab() {
  const { data, act } = useSession();
  const [withDelivered, setWithDelivered] = useState(false);
  const [editing, setEditing] = useState<Editing>(null);
  const [charging, setCharging] = useState<string | null>(null);
  const [removing, setRemoving] = useState<WithId<Order> | null>(null);

  const rows = useMemo(() => orderList(data.orders, withDelivered), [data.orders, withDelivered]);
  const pending = useMemo(() => pendingTotals(data.orders), [data.orders]);

  return (
    <div>
      <div className="mb-3 flex flex-wrap items-center gap-3">
        <Button icon={Plus} onClick={() => setEditing({ order: null })}>
          Cargar pedido
        </Button>
        <label className="inline-flex min-h-(--touch) items-center gap-2 text-sm">
          <input type="checkbox" className="size-5" checked={withDelivered} onChange={(e) => setWithDelivered(e.target.checked)} />
          Ver también los entregados
        </label>
        <p className="text-sm font-semibold text-fg-muted" data-testid="orders-pending">
          {`${pending.count} pendiente(s) de despacho · ${money(pending.sum)}`}
        </p>
      </div>
      {rows.length === 0 ? (
        <EmptyState icon={ClipboardList}>
          No hay pedidos cargados. Cuando te escriben por WhatsApp, cargá el pedido acá y queda pendiente de despacho.
        </EmptyState>
      ) : (
        <ul aria-label="Pedidos" className="divide-y divide-border rounded-lg border border-border bg-surface">
          {rows.map((o) => (
            <OrderRow
              key={o.id}
              order={o}
              onCharge={() => setCharging(o.id)}
              onEdit={() => setEditing({ order: o })}
              onRemove={() => setRemoving(o)}
            />
          ))}
        </ul>
      )}
      {editing && <OrderForm order={editing.order} onClose={() => setEditing(null)} />}
      {charging && <ChargeOrderDialog orderId={charging} onClose={() => setCharging(null)} />}
      {removing && (
        <Confirm
          title="Borrar el pedido"
          confirmLabel="Borrar"
          danger
          text="Se borra de la lista. Si ya lo cobraste, la venta no se toca."
          onConfirm={() => act.deleteOrder(removing.id)}
          onClose={() => setRemoving(null)}
        />
      )}
    </div>
  );
}

interface RowProps {
  order: WithId<Order>;
  onCharge: () => void;
  onEdit: () => void;
  onRemove: () => void;
}

function OrderRow({ order: o, onCharge, onEdit, onRemove }: RowProps) {
  const pending = o.status === 'pendiente';
  const who = customerOf(o, 'el cliente');
  const phone = String(o.phone ?? '').trim();
  const chat = phone ? whatsappNumber(phone) : null;
  const items = Array.isArray(o.items) ? o.items : [];
  const meta = [dayTimeText(o.at), phone, String(o.address ?? '').trim(), String(o.note ?? '').trim()].filter((t) => t !== '' && t !== '—');
  return (
    <li aria-label={customerOf(o, 'Sin nombre')} className={cn('flex flex-wrap items-center gap-3 px-3 py-3', !pending && 'opacity-60')}>
      <div className="min-w-0 flex-1 basis-64">
        <div className="flex flex-wrap items-center gap-2">
          <span className="font-bold">{customerOf(o, 'Sin nombre')}</span>
          {o.delivery === true && <Pill>{`Envío ${money(Number(o.fee) || 0)}`}</Pill>}
          {pending ? <Pill tone="warn">Pendiente de despacho</Pill> : <Pill tone="ok">Entregado y cobrado</Pill>}
        </div>
        <p className="wrap-anywhere">{itemsText(items)}</p>
        <p className="text-sm text-fg-muted wrap-anywhere">{meta.join(' · ')}</p>
      </div>
      <p className="text-lg font-bold tabular-nums">{money(Number(o.total) || 0)}</p>
      <div className="flex gap-1">
        {pending && (
          <Button variant="success" size="small" onClick={onCharge}>
            Cobrar
          </Button>
        )}
        {chat?.ok && (
          <a
            className={buttonClass('ghost', 'compact', 'size-(--touch) shrink-0')}
            href={whatsappLink(chat.digits)}
            target="_blank"
            rel="noopener noreferrer"
            aria-label={`Escribirle por WhatsApp a ${who}`}
            title={`Escribirle por WhatsApp a ${who}`}
          >
            <Icon icon={MessageCircle} size={20} />
          </a>
        )}
        <IconButton icon={Pencil} label={`Editar el pedido de ${who}`} onClick={onEdit} />
        <IconButton icon={Trash2} label={`Borrar el pedido de ${who}`} onClick={onRemove} />
      </div>
    </li>
  );
}
