// Stand-ins for screens and overlays that other parts of the application
// bring later: each shows, inside the real frame, what will be there.
import { Construction } from 'lucide';
import { useMemo, useState } from 'react';
import { MonthPicker } from '../history/MonthPicker';
import { monthDays, RECENT } from '../history/monthChoice';
import { useRange } from '../history/useRange';
import type { AuditEntry } from '../records/types';
import { auditLabel } from '../records/auditCodes';
import { auditDetail, auditPerson } from '../records/auditText';
import { dayTimeText } from '../format';
import { useSession } from '../SessionContext';
import { Button } from '../ui/Button';
import { Dialog } from '../ui/Dialog';
import { EmptyState } from '../ui/EmptyState';
import { PageHeader } from '../ui/PageHeader';
import { pageLabel, type PageId } from './pages';
import type { GreetingProps, ScreenProps, TourProps } from './screens';

const SUBTITLES: Record<PageId, string> = {
  inicio: 'El resumen del día',
  caja: 'Escaneá y cobrá',
  vender: 'Productos y combos en mosaico',
  inventario: 'Productos y stock',
  gastos: 'Caja, gastos, compras y retiros',
  fiado: 'Cuentas de clientes',
  pedidos: 'Pedidos y catálogo compartido',
  promos: 'Combos y promociones',
  informes: 'Números del día y del mes',
  equipo: 'Equipo, auditoría y configuración',
};

export function placeholderScreen(id: PageId) {
  function Placeholder(_props: ScreenProps) {
    return (
      <section>
        <PageHeader title={pageLabel(id)} subtitle={SUBTITLES[id]} />
        <EmptyState icon={Construction}>Esta sección está en preparación.</EmptyState>
        {id === 'equipo' && <RecentChanges />}
      </section>
    );
  }
  Placeholder.displayName = `Placeholder(${id})`;
  return Placeholder;
}

const PAST_LIMIT = 300;

// Until the team screen exists, its page shows the newest change-log entries,
// or those of a past month read from the PC.
export function RecentChanges() {
  const { data } = useSession();
  const names = useMemo(() => new Map(data.staff.map((s) => [s.id, s.name])), [data.staff]);
  const [month, setMonth] = useState(RECENT);
  const past = useRange<AuditEntry>('audit', month === RECENT ? null : monthDays(month), 'at');
  const entries = month === RECENT ? data.audit.slice(0, 20) : (past.records?.slice(0, PAST_LIMIT) ?? []);
  return (
    <section aria-labelledby="recent-changes" className="mx-auto max-w-2xl">
      <div className="mb-2 flex flex-wrap items-center justify-between gap-2">
        <h2 id="recent-changes" className="font-bold">
          {month === RECENT ? 'Últimos cambios' : 'Cambios del mes'}
        </h2>
        <MonthPicker value={month} onChange={setMonth} recentLabel="Últimos cambios" />
      </div>
      {month !== RECENT && past.error && (
        <p role="alert" className="py-4 text-center text-danger-text">
          No se pudieron traer los cambios de ese mes: {past.error}
        </p>
      )}
      {month !== RECENT && !past.error && !past.records && <p className="py-4 text-center text-fg-muted">Trayendo los cambios de la PC…</p>}
      {month !== RECENT && past.records?.length === 0 && <p className="py-4 text-center text-fg-muted">No hay cambios en ese mes</p>}
      <ul className="divide-y divide-border rounded-lg border border-border bg-surface">
        {entries.map((a) => (
          <li key={a.id} className="px-3 py-2 text-sm wrap-anywhere">
            <span className="font-semibold">{auditLabel(a.action)}</span>
            {a.detail && ` · ${auditDetail(a.action, a.detail)}`}
            <span className="text-fg-muted">{` · ${auditPerson(a, names)} · ${dayTimeText(a.at)}`}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

export function GreetingPlaceholder({ onClose }: GreetingProps) {
  return (
    <Dialog title="Mensaje del día" onClose={onClose} footer={<Button onClick={onClose}>Empezar</Button>}>
      <p>¡Buen día! Que tengas una linda jornada.</p>
    </Dialog>
  );
}

export function TourPlaceholder({ open, onClose, firstName }: TourProps) {
  if (!open) return null;
  return (
    <Dialog title="Tutorial de ayuda" onClose={onClose} footer={<Button onClick={onClose}>Terminar</Button>}>
      <p>{firstName ? `¡Hola, ${firstName}! ` : ''}El recorrido guiado está en preparación.</p>
    </Dialog>
  );
}
