// "Gastos operativos": the expense form, the day's and month's figures and
// the month's expenses (today's for a person who is not an administrator).
import { Pencil, Receipt, Trash2 } from 'lucide';
import { useState } from 'react';
import { usePeriodFigures } from '../../reports/figures';
import { dayText, money } from '../../session/format';
import { localTime } from '../../session/records/clock';
import { EXPENSE_CATEGORIES, EXPENSE_METHODS, methodLabel } from '../../session/records/lists';
import type { Expense, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { Button, IconButton } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';
import { Dialog } from '../../session/ui/Dialog';
import { EmptyState } from '../../session/ui/EmptyState';
import { Field } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';
import { typedAmount, unreadableAmount } from '../typedAmount';
import { DateTimeFields } from '../ui/DateTimeFields';
import { Figure, fieldClass, FormError, Pill } from '../ui/Figure';
import { MonthNavigator } from './MonthNavigator';
import { MonthNotRead } from './MonthNotRead';
import { byDayAndTime, useMonthRecords } from './monthRecords';
import { readAmount } from '../../session/records/amount';
import { AmountInput } from '../../session/ui/AmountInput';

/** Expenses drawn at first (the newest) and more each time they are asked for. */
export const EXPENSES_SHOWN = 20;

const CHIPS = ['Luz', 'Agua', 'Internet / teléfono', 'Insumos de limpieza', 'Bolsas y packaging', 'Flete / transporte'];

interface ExpenseForm {
  date: string;
  time: string;
  category: string;
  description: string;
  amount: string;
  method: string;
}

const blank = (today: string): ExpenseForm => ({
  date: today,
  time: localTime(new Date()),
  category: 'Luz',
  description: '',
  amount: '',
  method: 'efectivo',
});

/** The problem of a typed expense, or '' when it may be saved. */
function expenseError(f: ExpenseForm, today: string): string {
  if (!f.date) return 'Poné la fecha';
  if (f.date > today) return 'La fecha no puede ser posterior a hoy';
  const r = readAmount(f.amount);
  if (!r.ok) return r.message;
  return r.value > 0 ? '' : 'Poné el monto del gasto';
}

export function ExpensesTab({ today, month, current, onMonth }: { today: string; month: string; current: string; onMonth: (m: string) => void }) {
  const { act, isAdmin } = useSession();
  const [form, setForm] = useState(() => blank(today));
  const [error, setError] = useState('');
  const [editing, setEditing] = useState<WithId<Expense> | null>(null);
  const [removing, setRemoving] = useState<WithId<Expense> | null>(null);
  const todayFigures = usePeriodFigures(today).figures;
  const { records, loading } = useMonthRecords(month, today, !isAdmin, 'expenses');
  const rows = byDayAndTime(records?.expenses ?? []);
  const monthTotal = rows.reduce((s, e) => s + (Number(e.amount) || 0), 0);
  const cashOut = rows.reduce((s, e) => s + (!e.method || e.method === 'efectivo' ? Number(e.amount) || 0 : 0), 0);
  const canSave = typedAmount(form.amount) > 0 && form.date !== '';
  const [limit, setLimit] = useState({ month, count: EXPENSES_SHOWN });
  const shown = rows.slice(0, limit.month === month ? limit.count : EXPENSES_SHOWN);

  const save = () => {
    const problem = expenseError(form, today);
    if (problem) return setError(problem);
    act.saveExpense({ ...form, description: form.description.trim(), amount: typedAmount(form.amount) });
    setForm(blank(today));
    setError('');
  };

  return (
    <div className="grid gap-4 lg:grid-cols-[minmax(0,22rem)_1fr]">
      <form
        aria-label="Registrar un gasto"
        className="flex flex-col gap-3 rounded-lg border border-border bg-surface p-3"
        onSubmit={(e) => {
          e.preventDefault();
          save();
        }}
      >
        <h2 className="font-bold">Registrar un gasto</h2>
        <ExpenseFields form={form} today={today} onChange={(f) => (setForm(f), setError(''))} chips />
        <FormError message={error} />
        <Button type="submit" once disabled={!canSave}>
          Guardar gasto
        </Button>
        <p className="text-xs text-fg-muted">
          No cargues acá la compra de mercadería para vender: su costo ya se descuenta en cada venta. Los gastos pagados en efectivo restan de la caja del día.
        </p>
      </form>
      <div className="min-w-0">
        <div className="mb-3 grid grid-cols-3 gap-2">
          <Figure label="Hoy" value={money(todayFigures?.expTotal ?? 0)} testId="exp-today" />
          <Figure label="Mes" value={money(monthTotal)} testId="exp-month" />
          <Figure label="Sale de la caja" value={money(cashOut)} testId="exp-cash" />
        </div>
        <MonthNavigator month={month} current={current} onChange={onMonth} note={isAdmin ? undefined : 'Ves los gastos de hoy'} />
        {records === null ? (
          <MonthNotRead loading={loading} />
        ) : rows.length === 0 ? (
          <EmptyState icon={Receipt}>No hay gastos cargados</EmptyState>
        ) : (
          <ul className="divide-y divide-border rounded-lg border border-border bg-surface" aria-label="Gastos">
            {shown.map((e) => (
              <li key={e.id} className="drawn-when-seen flex flex-wrap items-center gap-x-3 gap-y-1 px-3 py-2">
                <div className="w-12 shrink-0 text-sm text-fg-muted tabular-nums">
                  <div>{dayText(String(e.date ?? ''))}</div>
                  <div className="text-xs">{e.time}</div>
                </div>
                {/* At least 10rem for the concept: on a phone the figures and buttons go to a second line. */}
                <div className="min-w-40 flex-1">
                  <div className="font-bold">{e.category}</div>
                  <div className="text-xs text-fg-muted wrap-anywhere">{[e.description, e.userName].filter((x) => x).join(' · ')}</div>
                </div>
                <Pill>{methodLabel(e.method)}</Pill>
                <div className="font-bold tabular-nums">{money(Number(e.amount) || 0)}</div>
                {isAdmin && (
                  <>
                    <IconButton icon={Pencil} label="Editar gasto" onClick={() => setEditing(e)} />
                    <IconButton icon={Trash2} label="Eliminar gasto" onClick={() => setRemoving(e)} />
                  </>
                )}
              </li>
            ))}
          </ul>
        )}
        {rows.length > shown.length && (
          <Button variant="ghost" size="small" className="mt-2" onClick={() => setLimit({ month, count: shown.length + EXPENSES_SHOWN })}>
            {`Ver más gastos (quedan ${rows.length - shown.length})`}
          </Button>
        )}
      </div>
      {editing && <EditExpense expense={editing} today={today} onClose={() => setEditing(null)} />}
      {removing && (
        <Confirm
          title="Eliminar gasto"
          confirmLabel="Eliminar"
          danger
          text={`${removing.category} · ${money(Number(removing.amount) || 0)} (${dayText(String(removing.date ?? ''), true)}). Los totales y la caja se recalculan solos.`}
          onConfirm={() => act.deleteExpense(removing.id)}
          onClose={() => setRemoving(null)}
        />
      )}
    </div>
  );
}

function ExpenseFields({ form, today, onChange, chips = false }: { form: ExpenseForm; today: string; onChange: (f: ExpenseForm) => void; chips?: boolean }) {
  const set = (k: keyof ExpenseForm, v: string) => onChange({ ...form, [k]: v });
  return (
    <>
      <DateTimeFields date={form.date} time={form.time} max={today} onDate={(d) => set('date', d)} onTime={(t) => set('time', t)} />
      <Field label="Concepto">
        {(c) => (
          <div className="flex flex-col gap-2">
            {chips && (
              <div className="flex flex-wrap gap-1">
                {CHIPS.map((chip) => (
                  <button
                    key={chip}
                    type="button"
                    aria-pressed={form.category === chip}
                    onClick={() => set('category', chip)}
                    className={cn(
                      'min-h-(--touch) rounded-full border px-3 text-xs font-semibold',
                      form.category === chip ? 'border-accent bg-accent-soft text-accent-text' : 'border-border bg-surface',
                    )}
                  >
                    {chip}
                  </button>
                ))}
              </div>
            )}
            <select {...c} className={fieldClass} value={form.category} onChange={(e) => set('category', e.target.value)}>
              {EXPENSE_CATEGORIES.map((cat) => (
                <option key={cat} value={cat}>
                  {cat}
                </option>
              ))}
            </select>
          </div>
        )}
      </Field>
      <Field label="Detalle (opcional)">
        {(c) => <input {...c} className={fieldClass} placeholder="Ej: factura de luz de octubre" value={form.description} onChange={(e) => set('description', e.target.value)} />}
      </Field>
      <div className="grid grid-cols-2 gap-2">
        <Field label="Monto ($)" error={unreadableAmount(form.amount)}>
          {(c) => <AmountInput {...c} className={fieldClass} placeholder="0" value={form.amount} onChange={(e) => set('amount', e.target.value)} />}
        </Field>
        <Field label="Método de pago">
          {(c) => (
            <select {...c} className={fieldClass} value={form.method} onChange={(e) => set('method', e.target.value)}>
              {EXPENSE_METHODS.map((m) => (
                <option key={m.value} value={m.value}>
                  {m.label}
                </option>
              ))}
            </select>
          )}
        </Field>
      </div>
    </>
  );
}

function EditExpense({ expense, today, onClose }: { expense: WithId<Expense>; today: string; onClose: () => void }) {
  const { act } = useSession();
  const [form, setForm] = useState<ExpenseForm>({
    date: String(expense.date ?? ''),
    time: String(expense.time ?? ''),
    category: String(expense.category ?? 'Luz'),
    description: String(expense.description ?? ''),
    amount: String(Number(expense.amount) || 0).replace('.', ','),
    method: expense.method || 'efectivo',
  });
  const [error, setError] = useState('');
  const save = () => {
    const problem = expenseError(form, today);
    if (problem) return setError(problem);
    act.updateExpense(expense.id, { ...form, description: form.description.trim(), amount: typedAmount(form.amount) });
    onClose();
  };
  return (
    <Dialog
      title="Corregir gasto"
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button once disabled={!(typedAmount(form.amount) > 0)} onClick={save}>
            Guardar cambios
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <ExpenseFields form={form} today={today} onChange={(f) => (setForm(f), setError(''))} />
        <FormError message={error} />
      </div>
    </Dialog>
  );
}
