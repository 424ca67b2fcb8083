// "Turnos": the newest shifts, each with its person, its start and end (or
// "en curso") and what was sold in it.
import { Clock } from 'lucide';
import { useMemo } from 'react';
import { dayTimeText, money } from '../session/format';
import { useSession } from '../session/SessionContext';
import { EmptyState } from '../session/ui/EmptyState';
import { Icon } from '../session/ui/Icon';

export const SHIFTS_SHOWN = 40;

export function ShiftsSection() {
  const { data } = useSession();
  const shifts = data.shifts.slice(0, SHIFTS_SHOWN);
  const names = useMemo(() => new Map(data.users.map((u) => [u.id, u.name])), [data.users]);
  // One pass over the sales the device holds, for the shown shifts only.
  const sold = useMemo(() => {
    const wanted = new Set(data.shifts.slice(0, SHIFTS_SHOWN).map((s) => s.id));
    const out = new Map<string, { total: number; count: number }>();
    for (const sale of data.sales) {
      if (!sale.shiftId || !wanted.has(sale.shiftId)) continue;
      const sum = out.get(sale.shiftId) ?? { total: 0, count: 0 };
      sum.total += sale.total;
      sum.count += 1;
      out.set(sale.shiftId, sum);
    }
    return out;
  }, [data.shifts, data.sales]);
  return (
    <section aria-labelledby="shifts-title" className="rounded-xl border border-border bg-surface p-4">
      <h2 id="shifts-title" className="mb-3 flex items-center gap-2 text-lg font-bold">
        <Icon icon={Clock} size={20} />
        Turnos
      </h2>
      {shifts.length === 0 ? (
        <EmptyState icon={Clock}>Todavía no hay turnos</EmptyState>
      ) : (
        <ul aria-label="Turnos" className="divide-y divide-border">
          {shifts.map((s) => {
            const sum = sold.get(s.id) ?? { total: 0, count: 0 };
            return (
              <li key={s.id} className="flex flex-wrap items-center justify-between gap-2 py-2">
                <div className="min-w-0">
                  <p className="font-semibold wrap-anywhere">{names.get(s.userId) || s.userName || 'Sin nombre'}</p>
                  <p className="text-sm text-fg-muted">
                    {`${dayTimeText(s.start)} → `}
                    {s.end ? dayTimeText(s.end) : <strong className="text-ok-text">en curso</strong>}
                  </p>
                </div>
                <div className="text-right">
                  <p className="font-bold">{money(sum.total)}</p>
                  <p className="text-sm text-fg-muted">{`${sum.count} ventas`}</p>
                </div>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
