// The page Fiado: customers with an account, what each owes, their moves,
// payments, and the customer form.
import { Pencil, Trash2, UserPlus, Users } from 'lucide';
import { memo, useCallback, useDeferredValue, useMemo, useState } from 'react';
import { money } from '../../session/format';
import type { CustomerRecord } from '../../session/records/types';
import type { ScreenProps } from '../../session/shell/screens';
import { useSession } from '../../session/SessionContext';
import { Button, IconButton } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';
import { EmptyState } from '../../session/ui/EmptyState';
import { PageHeader } from '../../session/ui/PageHeader';
import { accountTotals, customerList, isOverLimit } from '../accountRules';
import { Figure, fieldClass } from '../ui/Figure';
import { CustomerForm } from './CustomerForm';
import { MovesPanel } from './MovesPanel';
import { PaymentDialog } from './PaymentDialog';

type Editing = { customer: CustomerRecord | null } | null;

/**
 * Customers drawn at first (the largest balances) and more each time they are
 * asked for: a row costs the phone as much to draw as a screenful of text.
 */
export const CUSTOMERS_SHOWN = 25;

export function FiadoScreen(_props: ScreenProps) {
  const { data, isAdmin, act, accounts } = useSession();
  const [query, setQuery] = useState('');
  const search = useDeferredValue(query);
  const [open, setOpen] = useState<string | null>(null);
  const [editing, setEditing] = useState<Editing>(null);
  const [paying, setPaying] = useState<string | null>(null);
  const [removing, setRemoving] = useState<CustomerRecord | null>(null);

  const totals = useMemo(() => accountTotals(data.customers), [data.customers]);
  const rows = useMemo(() => customerList(data.customers, search), [data.customers, search]);
  const payingCustomer = paying ? data.customers.find((c) => c.id === paying) : undefined;
  // Stable handlers: a change redraws only the rows whose customer changed.
  const toggle = useCallback((id: string) => setOpen((was) => (was === id ? null : id)), []);
  const edit = useCallback((customer: CustomerRecord) => setEditing({ customer }), []);
  const [limit, setLimit] = useState(CUSTOMERS_SHOWN);
  const drawn = rows.slice(0, limit);

  return (
    <section>
      <PageHeader
        title="Fiado"
        subtitle="Clientes con cuenta corriente: lo que deben y lo que te van pagando"
        actions={
          <Button icon={UserPlus} onClick={() => setEditing({ customer: null })}>
            Nuevo cliente
          </Button>
        }
      />
      <div className="mb-4 grid grid-cols-3 gap-2">
        <Figure label="Total en la calle" value={money(totals.owed)} testId="fiado-owed" />
        <Figure label="Clientes con deuda" value={totals.withDebt} />
        <Figure label="Pasados del límite" value={totals.overLimit} tone={totals.overLimit > 0 ? 'danger' : 'ok'} />
      </div>
      <input
        type="search"
        aria-label="Buscar por nombre o teléfono"
        placeholder="Buscar por nombre o teléfono"
        className={`${fieldClass} mb-3`}
        value={query}
        onChange={(e) => {
          setQuery(e.target.value);
          setLimit(CUSTOMERS_SHOWN);
        }}
      />
      {rows.length === 0 ? (
        <EmptyState icon={Users}>
          {query.trim() ? 'Ningún cliente con ese nombre' : 'Todavía no cargaste clientes. Agregá uno para poder fiar desde la caja.'}
        </EmptyState>
      ) : (
        <ul className="divide-y divide-border rounded-lg border border-border bg-surface" aria-label="Clientes">
          {drawn.map((c) => (
            <CustomerRow
              key={c.id}
              customer={c}
              open={open === c.id}
              isAdmin={isAdmin}
              onToggle={toggle}
              onPay={setPaying}
              onEdit={edit}
              onRemove={setRemoving}
            />
          ))}
        </ul>
      )}
      {rows.length > drawn.length && (
        <Button variant="ghost" size="small" className="mt-2" onClick={() => setLimit((n) => n + CUSTOMERS_SHOWN)}>
          {`Ver más clientes (quedan ${rows.length - drawn.length})`}
        </Button>
      )}
      {editing && <CustomerForm customer={editing.customer} onClose={() => setEditing(null)} />}
      {payingCustomer && <PaymentDialog customer={payingCustomer} onClose={() => setPaying(null)} />}
      {removing && (
        <Confirm
          title={`Eliminar a ${removing.name}`}
          confirmLabel="Eliminar"
          danger
          text={
            removing.debt !== 0 || accounts.hasMoves(removing.id)
              ? 'Este cliente tiene movimientos, así que no se borra: queda archivado y deja de aparecer en la lista y en la caja. Su historial y su deuda se conservan.'
              : 'Se elimina de la lista. No tiene movimientos registrados.'
          }
          onConfirm={() => act.deleteCustomer(removing.id)}
          onClose={() => setRemoving(null)}
        />
      )}
    </section>
  );
}

interface RowProps {
  customer: CustomerRecord;
  open: boolean;
  isAdmin: boolean;
  onToggle: (id: string) => void;
  onPay: (id: string) => void;
  onEdit: (customer: CustomerRecord) => void;
  onRemove: (customer: CustomerRecord) => void;
}

const CustomerRow = memo(function CustomerRow({ customer: c, open, isAdmin, onToggle, onPay, onEdit, onRemove }: RowProps) {
  const over = isOverLimit(c);
  const phone = String(c.phone ?? '').trim();
  const line = `${phone ? `${phone} · ` : ''}${c.limit > 0 ? `límite ${money(c.limit)}` : 'sin límite'}${c.note ? ` · ${c.note}` : ''}`;
  return (
    <li className="drawn-when-seen px-3 py-2" aria-label={c.name}>
      <div className="flex flex-wrap items-center gap-2">
        <div className="min-w-0 flex-1">
          <button type="button" className="text-left font-bold hover:underline" aria-expanded={open} onClick={() => onToggle(c.id)}>
            {c.name}
          </button>
          <p className="text-sm text-fg-muted wrap-anywhere">{line}</p>
        </div>
        <div className="text-right">
          <p
            data-testid="customer-balance"
            className={`font-bold tabular-nums ${c.debt > 0 ? (over ? 'text-danger-text' : 'text-warn-text') : c.debt < 0 ? '' : 'text-ok-text'}`}
          >
            {c.debt > 0 ? money(c.debt) : c.debt < 0 ? `${money(-c.debt)} a favor` : 'Al día'}
          </p>
          {over && <p className="text-xs font-semibold text-danger-text">Pasó el límite</p>}
        </div>
        <div className="flex gap-1">
          <Button variant="success" size="small" disabled={c.debt <= 0} onClick={() => onPay(c.id)}>
            Cobrar
          </Button>
          <IconButton icon={Pencil} label="Editar cliente" onClick={() => onEdit(c)} />
          {isAdmin && <IconButton icon={Trash2} label="Eliminar cliente" onClick={() => onRemove(c)} />}
        </div>
      </div>
      {open && <MovesPanel customerId={c.id} />}
    </li>
  );
});
