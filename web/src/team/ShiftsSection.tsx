// "Turnos": the newest shifts, each with its person, its start and end (or
// "en curso") and what was sold in it.
import { Clock } from 'lucide';
import { useMemo, useState } from 'react';
import { dayTimeText, money } from '../session/format';
import type { Sale, Shift, WithId } from '../session/records/types';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { EmptyState } from '../session/ui/EmptyState';
import { Icon } from '../session/ui/Icon';

/** Shifts drawn at first, and more each time they are asked for, up to all the device holds. */
export const SHIFTS_SHOWN = 20;

type Sold = Map<string, { total: number; count: number }>;
// The last sums, kept while the session's lists stay the same: opening the
// page again does not go through every sale the device holds.
let last: { shifts: readonly WithId<Shift>[]; count: number; sales: readonly Sale[]; sold: Sold } | null = null;

/** What was sold in each of the first `count` shifts: one pass over the sales the device holds. */
function soldInShifts(shifts: readonly WithId<Shift>[], count: number, sales: readonly Sale[]): Sold {
  if (last?.shifts === shifts && last.count === count && last.sales === sales) return last.sold;
  const wanted = new Set(shifts.slice(0, count).map((s) => s.id));
  const sold: Sold = new Map();
  for (const sale of sales) {
    if (!sale.shiftId || !wanted.has(sale.shiftId)) continue;
    const sum = sold.get(sale.shiftId) ?? { total: 0, count: 0 };
    sum.total += sale.total;
    sum.count += 1;
    sold.set(sale.shiftId, sum);
  }
  last = { shifts, count, sales, sold };
  return sold;
}

export function ShiftsSection() {
  const { data } = useSession();
  const [limit, setLimit] = useState(SHIFTS_SHOWN);
  const shifts = data.shifts.slice(0, limit);
  const names = useMemo(() => new Map(data.users.map((u) => [u.id, u.name])), [data.users]);
  const sold = useMemo(() => soldInShifts(data.shifts, limit, data.sales), [data.shifts, limit, data.sales]);
  return (
    <section aria-labelledby="shifts-title" className="section-drawn-when-seen rounded-xl border border-border bg-surface p-4">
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
              <li key={s.id} className="drawn-when-seen flex flex-wrap items-center justify-between gap-2 py-2">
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
      {data.shifts.length > shifts.length && (
        <Button variant="ghost" size="small" className="mt-2" onClick={() => setLimit((n) => n + SHIFTS_SHOWN)}>
          Ver más turnos
        </Button>
      )}
    </section>
  );
}
