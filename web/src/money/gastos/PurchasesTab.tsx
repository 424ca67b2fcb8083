// "Compras de mercadería": the month's purchases (made by stock intakes),
// paying those owed to a supplier, and removing a purchase's money record.
import { PackageOpen, Trash2 } from 'lucide';
import { useState } from 'react';
import { usePeriodFigures } from '../../reports/figures';
import { dayText, money, qtyText } from '../../session/format';
import { methodLabel } from '../../session/records/lists';
import type { Purchase, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { Button, IconButton } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';
import { Dialog } from '../../session/ui/Dialog';
import { EmptyState } from '../../session/ui/EmptyState';
import { Field } from '../../session/ui/Field';
import { PaymentMethodField } from '../ui/PaymentMethodField';
import { Figure, fieldClass, FormError, Pill } from '../ui/Figure';
import { MonthNavigator } from './MonthNavigator';
import { MonthNotRead } from './MonthNotRead';
import { useMonthRecords } from './monthRecords';

const amountOf = (p: { amount?: unknown }) => Number(p.amount) || 0;

export function PurchasesTab({ today, month, current, onMonth }: { today: string; month: string; current: string; onMonth: (m: string) => void }) {
  const { isAdmin, act } = useSession();
  const { records, loading } = useMonthRecords(month, today, false, 'purchases');
  const owed = usePeriodFigures(month).figures?.owedSuppliers ?? 0;
  const [paying, setPaying] = useState<WithId<Purchase> | null>(null);
  const [removing, setRemoving] = useState<WithId<Purchase> | null>(null);
  // The period's records hold purchases bought or paid in it: the tab lists those bought.
  const rows = (records?.purchases ?? []).filter((p) => String(p.date ?? '').startsWith(month));
  const bought = rows.reduce((s, p) => s + amountOf(p), 0);
  const paidCash = rows.reduce((s, p) => s + (p.paid === true && (!p.paidMethod || p.paidMethod === 'efectivo') ? amountOf(p) : 0), 0);

  return (
    <div>
      <div className="mb-3 grid grid-cols-3 gap-2">
        <Figure label="Comprado en el mes" value={money(bought)} />
        <Figure label="Pagado en efectivo" value={money(paidCash)} testId="buy-cash" />
        <Figure label="Le debo a proveedores" value={money(owed)} tone={owed > 0 ? 'danger' : 'ok'} testId="buy-owed" />
      </div>
      <MonthNavigator month={month} current={current} onChange={onMonth} />
      {records === null ? (
        <MonthNotRead loading={loading} />
      ) : rows.length === 0 ? (
        <EmptyState icon={PackageOpen}>No hay compras cargadas este mes. Se registran solas cuando hacés un ingreso de mercadería en Inventario.</EmptyState>
      ) : (
        <ul className="divide-y divide-border rounded-lg border border-border bg-surface" aria-label="Compras">
          {rows.map((p) => (
            <li key={p.id} className="drawn-when-seen flex flex-wrap items-center gap-3 px-3 py-2">
              <div className="w-12 shrink-0 text-sm text-fg-muted tabular-nums">
                <div>{dayText(String(p.date ?? ''))}</div>
                <div className="text-xs">{p.time}</div>
              </div>
              <div className="min-w-0 flex-1">
                <div className="font-bold wrap-anywhere">{`${qtyText(Number(p.qty) || 0)} × ${p.productName}`}</div>
                <div className="text-xs text-fg-muted wrap-anywhere">{[p.supplier, p.userName].filter((x) => x).join(' · ')}</div>
              </div>
              {p.paid === true ? <Pill tone="ok">{`Pagada · ${methodLabel(p.paidMethod)}`}</Pill> : <Pill tone="danger">A pagar al proveedor</Pill>}
              <div className="font-bold tabular-nums">{money(amountOf(p))}</div>
              {isAdmin && p.paid !== true && (
                <Button size="small" onClick={() => setPaying(p)}>
                  Pagar
                </Button>
              )}
              {isAdmin && <IconButton icon={Trash2} label="Borrar compra" onClick={() => setRemoving(p)} />}
            </li>
          ))}
        </ul>
      )}
      <p className="mt-2 text-xs text-fg-muted">
        La compra de mercadería baja el efectivo de la caja, pero no la ganancia: el costo ya se descuenta en cada venta (si no, se contaría dos veces).
      </p>
      {paying && <PayPurchase purchase={paying} today={today} onClose={() => setPaying(null)} />}
      {removing && (
        <Confirm
          title="Borrar el registro de la compra"
          confirmLabel="Borrar"
          danger
          text={`Se borra el movimiento de plata de ${money(amountOf(removing))}. El stock que entró NO se toca (eso se corrige en Inventario → Historial).`}
          onConfirm={() => act.deletePurchase(removing.id)}
          onClose={() => setRemoving(null)}
        />
      )}
    </div>
  );
}

function PayPurchase({ purchase, today, onClose }: { purchase: WithId<Purchase>; today: string; onClose: () => void }) {
  const { act } = useSession();
  const [method, setMethod] = useState('efectivo');
  const [date, setDate] = useState(today);
  const [error, setError] = useState('');
  const pay = () => {
    if (date > today) return setError('La fecha no puede ser posterior a hoy');
    act.payPurchase(purchase.id, { method, date: date || today });
    onClose();
  };
  return (
    <Dialog
      title={`Pagar ${money(amountOf(purchase))} al proveedor`}
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once onClick={pay}>Registrar pago</Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <p>{`${qtyText(Number(purchase.qty) || 0)} × ${purchase.productName}${purchase.supplier ? ` · ${purchase.supplier}` : ''}`}</p>
        <PaymentMethodField label="¿Cómo le pagás?" value={method} onChange={setMethod} />
        <Field label="Fecha del pago">
          {(c) => <input {...c} className={fieldClass} type="date" max={today} value={date} onChange={(e) => setDate(e.target.value || date)} />}
        </Field>
        <FormError message={error} />
      </div>
    </Dialog>
  );
}
