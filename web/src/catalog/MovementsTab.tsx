// The movements list: intakes, write-offs, own consumption and sold lines,
// newest first; an administrator corrects or deletes intakes and write-offs.
import { useMemo, useRef, useState } from 'react';
import { dayTimeText, qtyText, shortText } from '../session/format';
import { amountOf, amountProblem } from '../session/records/amount';
import { NUMBER_RULES, numberError } from '../session/records/limits';
import type { Movement, MovementRow, Sale } from '../session/records/types';
import { MonthPicker } from '../session/history/MonthPicker';
import { monthDays, RECENT } from '../session/history/monthChoice';
import { useRange } from '../session/history/useRange';
import { movementsOf } from '../session/state/derive';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { Confirm } from '../session/ui/Confirm';
import { Dialog } from '../session/ui/Dialog';
import { AmountInput } from '../session/ui/AmountInput';
import { Field, inputClass } from '../session/ui/Field';
import { cn } from '../session/ui/cn';
import { useRowWindow } from './windowing';
import { FilterPills } from './FilterPills';

type TypeFilter = 'todos' | 'entrada' | 'baja' | 'autoconsumo' | 'venta';

const FILTERS: { key: TypeFilter; label: string }[] = [
  { key: 'todos', label: 'Todos' },
  { key: 'entrada', label: 'Entradas' },
  { key: 'baja', label: 'Bajas' },
  { key: 'autoconsumo', label: 'Consumo propio' },
  { key: 'venta', label: 'Ventas' },
];

const PILL: Record<string, string> = {
  entrada: 'bg-ok-soft text-ok-text',
  baja: 'bg-danger-soft text-danger-text',
  autoconsumo: 'bg-warn-soft text-warn-text',
};

const LIMIT = 200;
const ROW = 52;

function signed(row: MovementRow): string {
  if (row.type === 'entrada') return `+${qtyText(row.qty)}`;
  if (row.type === 'baja' || row.type === 'venta' || row.type === 'autoconsumo') return `−${qtyText(row.qty)}`;
  return qtyText(row.qty);
}

/** What is wrong with a corrected quantity, '' when it can be saved. */
function correctionError(typed: string): string {
  const what = { what: 'una cantidad' };
  return amountProblem(typed, what) || numberError(NUMBER_RULES.wholeQty, amountOf(typed, what));
}

function firstRows(all: readonly MovementRow[], filter: TypeFilter): MovementRow[] {
  if (filter === 'todos') return all.slice(0, LIMIT);
  const rows: MovementRow[] = [];
  for (const m of all) {
    if (m.type !== filter) continue;
    rows.push(m);
    if (rows.length === LIMIT) break;
  }
  return rows;
}

export function MovementsTab() {
  const { data, isAdmin, act } = useSession();
  const [month, setMonth] = useState(RECENT);
  // A past month comes from the PC: the device holds only the recent records.
  const days = month === RECENT ? null : monthDays(month);
  const pastMovements = useRange<Movement>('movements', days, 'at');
  const pastSales = useRange<Sale>('sales', days, 'at');
  const pastSold = useMemo(() => pastSales.records?.filter((s) => !s.voided) ?? null, [pastSales.records]);
  const storedMovements = days ? pastMovements.records : data.storedMovements;
  const sales = days ? pastSold : data.sales;
  const loading = storedMovements === null || sales === null;
  const pastError = days ? pastMovements.error || pastSales.error : '';
  const [filter, setFilter] = useState<TypeFilter>('todos');
  const [fixing, setFixing] = useState<{ row: MovementRow; typed: string } | null>(null);
  const [deleting, setDeleting] = useState<MovementRow | null>(null);
  // The tab draws again on every scroll step: the rows are picked only when a source or the filter changes.
  const rows = useMemo(
    () => (storedMovements && sales ? firstRows(movementsOf({ storedMovements, sales }), filter) : []),
    [storedMovements, sales, filter],
  );
  const box = useRef<HTMLDivElement>(null);
  const win = useRowWindow(box, ROW, rows.length);

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <FilterPills label="Tipo de movimiento" options={FILTERS} value={filter} onChange={setFilter} />
        <MonthPicker value={month} onChange={setMonth} recentLabel="Últimos movimientos" />
      </div>
      {pastError ? (
        <p role="alert" className="py-8 text-center text-danger-text">
          No se pudieron traer los movimientos de ese mes: {pastError}
        </p>
      ) : loading ? (
        <p className="py-8 text-center text-fg-muted">Trayendo los movimientos de la PC…</p>
      ) : rows.length === 0 ? (
        <p className="py-8 text-center text-fg-muted">{days ? 'No hay movimientos en ese mes' : 'Todavía no hay movimientos'}</p>
      ) : (
        <div ref={box} className="max-h-[70dvh] overflow-auto rounded-lg border border-border">
          <table className="w-full text-sm">
            <thead className="sticky top-0 z-10 bg-surface-2 text-left">
              <tr>
                <th className="p-2">Fecha</th>
                <th className="p-2">Tipo</th>
                <th className="p-2">Producto</th>
                <th className="p-2">Cant.</th>
                <th className="p-2">Detalle</th>
                <th className="p-2">Usuario</th>
                {isAdmin && (
                  <th className="p-2">
                    <span className="sr-only">Acciones</span>
                  </th>
                )}
              </tr>
            </thead>
            <tbody>
              {win.before > 0 && <tr aria-hidden="true" style={{ height: win.before }} />}
              {rows.slice(win.start, win.end).map((m) => (
                <tr key={m.id} style={{ height: ROW }} className="border-t border-border" data-testid="movement-row">
                  <td className="p-2 whitespace-nowrap">{dayTimeText(m.at)}</td>
                  <td className="p-2">
                    <span className={cn('rounded-full px-2 py-0.5 text-xs font-semibold', PILL[m.type] ?? 'bg-surface-3 text-fg-muted')}>
                      {m.type.charAt(0).toUpperCase() + m.type.slice(1)}
                    </span>
                  </td>
                  <td className="p-2">
                    <span className="line-clamp-2 [overflow-wrap:anywhere]">{m.productName}</span>
                  </td>
                  <td className="p-2 font-semibold">{signed(m)}</td>
                  <td className="p-2">
                    <span className="line-clamp-2 [overflow-wrap:anywhere]">{[m.supplier, m.reason].filter((t) => t).join(' · ')}</span>
                  </td>
                  <td className="p-2">{m.userName}</td>
                  {isAdmin && (
                    <td className="p-2">
                      {(m.type === 'entrada' || m.type === 'baja') && (
                        <div className="flex flex-wrap justify-end gap-1">
                          <Button size="compact" variant="ghost" aria-label="Corregir cantidad de este movimiento" onClick={() => setFixing({ row: m, typed: String(m.qty) })}>
                            Corregir cantidad
                          </Button>
                          <Button size="compact" variant="ghost" aria-label="Eliminar esta carga" onClick={() => setDeleting(m)}>
                            Eliminar carga
                          </Button>
                        </div>
                      )}
                      {m.type === 'venta' && <span className="text-xs text-fg-muted">Anular en Informes → Ventas</span>}
                    </td>
                  )}
                </tr>
              ))}
              {win.after > 0 && <tr aria-hidden="true" style={{ height: win.after }} />}
            </tbody>
          </table>
        </div>
      )}
      {deleting && (
        <Confirm
          title="Eliminar carga"
          confirmLabel="Eliminar"
          danger
          text={`¿Eliminar ${deleting.type === 'baja' ? 'la baja' : 'el ingreso'} de ${qtyText(deleting.qty)} × ${shortText(deleting.productName, 60)}? El stock vuelve a como estaba antes de cargarlo.`}
          onConfirm={() => act.deleteMovement(deleting.id)}
          onClose={() => setDeleting(null)}
        />
      )}
      {fixing && (
        <Dialog
          title="Corregir cantidad"
          onClose={() => setFixing(null)}
          footer={
            <>
              <Button variant="ghost" onClick={() => setFixing(null)}>
                Cancelar
              </Button>
              <Button
                disabled={correctionError(fixing.typed) !== ''}
                onClick={() => {
                  act.editMovementQty(fixing.row.id, amountOf(fixing.typed));
                  setFixing(null);
                }}
              >
                Guardar
              </Button>
            </>
          }
        >
          <p className="mb-3">
            {shortText(fixing.row.productName, 60)} · {fixing.row.type} cargado: {qtyText(fixing.row.qty)}
          </p>
          <Field
            label="Cantidad correcta"
            hint="El stock se ajusta solo con la diferencia"
            error={correctionError(fixing.typed) || undefined}
          >
            {(c) => (
              <AmountInput
                {...c}
                kind="qty"
                className={cn(inputClass, 'min-h-(--touch)')}
                value={fixing.typed}
                onChange={(e) => setFixing({ ...fixing, typed: e.target.value })}
              />
            )}
          </Field>
        </Dialog>
      )}
    </div>
  );
}
