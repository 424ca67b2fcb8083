// "Consumo propio y retiros": goods the owner took for own use (out of stock,
// at cost) and money taken out of the drawer.
import { Trash2, Wallet } from 'lucide';
import { useMemo, useState } from 'react';
import { dayText, money, qtyText } from '../../session/format';
import { localTime } from '../../session/records/clock';
import type { Withdrawal, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { Button, IconButton } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';
import { EmptyState } from '../../session/ui/EmptyState';
import { Field } from '../../session/ui/Field';
import { Tabs } from '../../session/ui/Tabs';
import { amountOf, amountProblem } from '../../session/records/amount';
import { roundQty } from '../../session/records/num';
import { typedAmount, unreadableAmount } from '../typedAmount';
import { DateTimeFields } from '../ui/DateTimeFields';
import { Figure, fieldClass, FormError, Pill } from '../ui/Figure';
import { MonthNavigator } from './MonthNavigator';
import { MonthNotRead } from './MonthNotRead';
import { byDayAndTime, useMonthRecords } from './monthRecords';
import { AmountInput } from '../../session/ui/AmountInput';

type Kind = 'mercaderia' | 'dinero';
const KINDS = [
  { key: 'mercaderia' as const, label: 'Consumí mercadería' },
  { key: 'dinero' as const, label: 'Retiré dinero' },
];
const byName = new Intl.Collator('es', { sensitivity: 'base', numeric: true });

export function WithdrawalsTab({ today, month, current, onMonth }: { today: string; month: string; current: string; onMonth: (m: string) => void }) {
  const { data, isAdmin, act } = useSession();
  const [kind, setKind] = useState<Kind>('mercaderia');
  const [productId, setProductId] = useState('');
  const [qty, setQty] = useState('1');
  const [amount, setAmount] = useState('');
  const [note, setNote] = useState('');
  const [date, setDate] = useState(today);
  const [time, setTime] = useState(() => localTime(new Date()));
  const [error, setError] = useState('');
  const [removing, setRemoving] = useState<WithId<Withdrawal> | null>(null);
  const products = useMemo(() => [...data.products].sort((a, b) => byName.compare(a.name, b.name)), [data.products]);
  const product = products.find((p) => p.id === productId);
  const n = roundQty(amountOf(qty)) || 0;
  const { records, loading } = useMonthRecords(month, today, !isAdmin, 'withdrawals');
  const rows = byDayAndTime(records?.withdrawals ?? []);
  const ownCost = rows.reduce((s, w) => s + (w.kind === 'mercaderia' ? Number(w.amount) || 0 : 0), 0);
  const drawn = rows.reduce((s, w) => s + (w.kind === 'dinero' ? Number(w.amount) || 0 : 0), 0);

  const submit = () => {
    let problem = '';
    if (date > today) problem = 'La fecha no puede ser posterior a hoy';
    else if (kind === 'mercaderia') {
      if (!product) problem = 'Elegí el producto que consumiste';
      else if (amountProblem(qty, { what: 'una cantidad' })) problem = amountProblem(qty, { what: 'una cantidad' });
      else if (n <= 0) problem = 'Poné la cantidad';
      else if (n > product.stock) problem = `Solo hay ${qtyText(product.stock)} de ${product.name} en stock`;
    } else {
      problem = unreadableAmount(amount) ?? (typedAmount(amount) > 0 ? '' : 'Poné el monto que retiraste');
    }
    if (problem) return setError(problem);
    act.saveWithdrawal({ kind, productId, qty: n, amount: kind === 'dinero' ? typedAmount(amount) : 0, note: note.trim(), date: date || today, time });
    setProductId('');
    setQty('1');
    setAmount('');
    setNote('');
    setTime(localTime(new Date()));
    setError('');
  };

  return (
    <div className="grid gap-4 lg:grid-cols-[minmax(0,22rem)_1fr]">
      <form
        aria-label="Consumo propio o retiro"
        className="flex flex-col gap-3 rounded-lg border border-border bg-surface p-3"
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <Tabs
          tabs={KINDS}
          value={kind}
          label="Qué registrás"
          onChange={(k) => {
            setKind(k);
            setError('');
          }}
        />
        {kind === 'mercaderia' ? (
          <>
            <Field label="Producto">
              {(c) => (
                <select {...c} className={fieldClass} value={productId} onChange={(e) => setProductId(e.target.value)}>
                  <option value="">Elegir…</option>
                  {products.map((p) => (
                    <option key={p.id} value={p.id} disabled={p.stock <= 0}>
                      {`${p.name} (stock ${qtyText(p.stock)})`}
                    </option>
                  ))}
                </select>
              )}
            </Field>
            <Field label="Cantidad">
              {(c) => <AmountInput kind="qty" {...c} className={fieldClass} value={qty} onChange={(e) => setQty(e.target.value)} />}
            </Field>
            {product && (
              <p className="text-sm text-fg-muted">
                {isAdmin
                  ? `Se descuentan ${qtyText(n)} u. del stock y se registra un costo de ${money(n * product.cost)}. No cuenta como venta ni como ganancia.`
                  : 'Se descuenta del stock y no cuenta como venta.'}
              </p>
            )}
          </>
        ) : (
          <>
            <Field label="Monto retirado ($)" error={unreadableAmount(amount)}>
              {(c) => <AmountInput {...c} className={fieldClass} placeholder="0" value={amount} onChange={(e) => setAmount(e.target.value)} />}
            </Field>
            <p className="text-sm text-fg-muted">Resta del efectivo de la caja. No es un gasto del negocio ni baja la ganancia: es plata que sacás vos.</p>
          </>
        )}
        <DateTimeFields date={date} time={time} max={today} onDate={(d) => setDate(d || date)} onTime={setTime} />
        <Field label="Nota (opcional)">
          {(c) => (
            <input
              {...c}
              className={fieldClass}
              placeholder={kind === 'mercaderia' ? 'Ej: gaseosa para el almuerzo' : 'Ej: retiro personal'}
              value={note}
              onChange={(e) => setNote(e.target.value)}
            />
          )}
        </Field>
        <FormError message={error} />
        <Button type="submit" once>{kind === 'mercaderia' ? 'Registrar consumo' : 'Registrar retiro'}</Button>
      </form>
      <div className="min-w-0">
        <div className="mb-3 grid grid-cols-2 gap-2">
          <Figure label="Consumo propio (a costo)" value={isAdmin ? money(ownCost) : '—'} />
          <Figure label="Retiros de dinero" value={money(drawn)} testId="drawn" />
        </div>
        <MonthNavigator month={month} current={current} onChange={onMonth} note={isAdmin ? undefined : 'Ves los de hoy'} />
        {records === null ? (
          <MonthNotRead loading={loading} />
        ) : rows.length === 0 ? (
          <EmptyState icon={Wallet}>Nada registrado en este mes</EmptyState>
        ) : (
          <ul className="divide-y divide-border rounded-lg border border-border bg-surface" aria-label="Consumos y retiros">
            {rows.map((w) => {
              const goods = w.kind === 'mercaderia';
              return (
                <li key={w.id} className="drawn-when-seen flex items-center gap-3 px-3 py-2">
                  <div className="w-12 shrink-0 text-sm text-fg-muted tabular-nums">
                    <div>{dayText(String(w.date ?? ''))}</div>
                    <div className="text-xs">{w.time}</div>
                  </div>
                  <div className="min-w-0 flex-1">
                    <div className="font-bold wrap-anywhere">{goods ? `${qtyText(Number(w.qty) || 0)} × ${w.productName}` : 'Retiro de dinero'}</div>
                    <div className="text-xs text-fg-muted wrap-anywhere">{[w.note, w.userName].filter((x) => x).join(' · ')}</div>
                  </div>
                  <Pill tone={goods ? 'warn' : 'plain'}>{goods ? 'Consumo' : 'Dinero'}</Pill>
                  <div className="font-bold tabular-nums">{goods && !isAdmin ? '—' : money(Number(w.amount) || 0)}</div>
                  {isAdmin && <IconButton icon={Trash2} label="Eliminar" onClick={() => setRemoving(w)} />}
                </li>
              );
            })}
          </ul>
        )}
      </div>
      {removing && (
        <Confirm
          title="Eliminar registro"
          confirmLabel="Eliminar"
          danger
          text={
            removing.kind === 'mercaderia'
              ? `Se elimina el consumo de ${qtyText(Number(removing.qty) || 0)} × ${removing.productName} y el stock vuelve a sumarse.`
              : `Se elimina el retiro de ${money(Number(removing.amount) || 0)}.`
          }
          onConfirm={() => act.deleteWithdrawal(removing.id)}
          onClose={() => setRemoving(null)}
        />
      )}
    </div>
  );
}
