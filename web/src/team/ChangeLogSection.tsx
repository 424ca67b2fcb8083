// "Registro de cambios": who changed what, newest first, for everyone or one
// person; the recent entries the device holds, or a past month from the PC.
import { History } from 'lucide';
import { useMemo, useState } from 'react';
import { MonthPicker } from '../session/history/MonthPicker';
import { monthDays, RECENT } from '../session/history/monthChoice';
import { useRange } from '../session/history/useRange';
import { dayTimeText } from '../session/format';
import { auditLabel } from '../session/records/auditCodes';
import { auditDetail, auditPerson } from '../session/records/auditText';
import type { AuditEntry, WithId } from '../session/records/types';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { EmptyState } from '../session/ui/EmptyState';
import { inputClass } from '../session/ui/Field';
import { Icon } from '../session/ui/Icon';
import { cn } from '../session/ui/cn';

const ALL = 'todos';
/** Entries drawn at first, and more each time they are asked for: a busy month holds thousands. */
export const ENTRIES_SHOWN = 20;

export function ChangeLogSection() {
  const { data } = useSession();
  const names = useMemo(() => new Map(data.users.map((u) => [u.id, u.name])), [data.users]);
  const [person, setPerson] = useState(ALL);
  const [month, setMonth] = useState(RECENT);
  const [limit, setLimit] = useState(ENTRIES_SHOWN);
  const past = useRange<AuditEntry>('audit', month === RECENT ? null : monthDays(month), 'at');
  const source = month === RECENT ? data.audit : (past.records ?? []);
  // One more than shown: whether there are more to ask for.
  const entries = useMemo(() => {
    const out: WithId<AuditEntry>[] = [];
    for (const a of source) {
      if (person !== ALL && a.userId !== person) continue;
      out.push(a);
      if (out.length > limit) break;
    }
    return out;
  }, [source, person, limit]);
  const shown = entries.slice(0, limit);
  const loading = month !== RECENT && !past.error && !past.records;
  return (
    <section aria-labelledby="log-title" className="section-drawn-when-seen rounded-xl border border-border bg-surface p-4">
      <div className="mb-3 flex flex-wrap items-end justify-between gap-2">
        <h2 id="log-title" className="flex items-center gap-2 text-lg font-bold">
          <Icon icon={History} size={20} />
          Registro de cambios
        </h2>
        <div className="flex flex-wrap items-center gap-3">
          <label className="flex items-center gap-2 text-sm">
            <span className="font-semibold">Filtrar por persona</span>
            <select className={cn(inputClass, 'min-h-(--touch) w-auto')} value={person} onChange={(e) => {
                setPerson(e.target.value);
                setLimit(ENTRIES_SHOWN);
              }}>
              <option value={ALL}>Todos</option>
              {data.users.map((u) => (
                <option key={u.id} value={u.id}>
                  {u.name || 'Sin nombre'}
                </option>
              ))}
            </select>
          </label>
          <MonthPicker
            value={month}
            onChange={(m) => {
              setMonth(m);
              setLimit(ENTRIES_SHOWN);
            }}
            recentLabel="Últimos cambios"
          />
        </div>
      </div>
      {month !== RECENT && <h3 className="mb-2 font-semibold">Cambios del mes</h3>}
      {month !== RECENT && past.error && (
        <p role="alert" className="py-4 text-center text-danger-text">
          No se pudieron traer los cambios de ese mes: {past.error}
        </p>
      )}
      {loading && <p className="py-4 text-center text-fg-muted">Trayendo los cambios de la PC…</p>}
      {!loading && !past.error && entries.length === 0 && <EmptyState icon={History}>Sin actividad registrada</EmptyState>}
      {shown.length > 0 && (
        <ul aria-label="Cambios" className="divide-y divide-border">
          {shown.map((a) => (
            <li key={a.id} className="drawn-when-seen flex flex-col gap-1 py-2 text-sm wrap-anywhere">
              <div className="flex flex-wrap items-center gap-2">
                <span className="font-semibold">{auditPerson(a, names)}</span>
                <span className="text-fg-muted">{dayTimeText(a.at)}</span>
                <span className="rounded-full bg-surface-3 px-2 py-0.5 text-xs font-semibold">{auditLabel(a.action)}</span>
              </div>
              {a.detail && <p>{auditDetail(a.action, a.detail)}</p>}
            </li>
          ))}
        </ul>
      )}
      {entries.length > limit && (
        <Button variant="ghost" size="small" className="mt-2" onClick={() => setLimit((n) => n + ENTRIES_SHOWN)}>
          Ver más cambios
        </Button>
      )}
    </section>
  );
}
