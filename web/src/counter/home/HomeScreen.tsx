// The page Inicio: today at a glance. Cards of the day's figures, the products
// to put out or restock, the takings by method and the way to the day's
// message and the tutorial. An administrator sees the whole shop, an employee
// their own sales. It writes nothing.
import { BookOpen, CalendarClock, ClipboardList, HandCoins, MessageCircleHeart, PackageSearch, Receipt, TrendingUp, Wallet } from 'lucide';
import { useMemo, type ReactNode } from 'react';
import { ExpiryChip } from '../../catalog/ExpiryChip';
import { usePeriodFigures } from '../../reports/figures';
import { money, qtyText } from '../../session/format';
import { dayStart } from '../../session/records/clock';
import { methodLabel } from '../../session/records/lists';
import { useSession } from '../../session/SessionContext';
import type { ScreenProps } from '../../session/shell/screens';
import { firstName } from '../../session/state/person';
import { Button } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { EmptyState } from '../../session/ui/EmptyState';
import { Icon, type IconNode } from '../../session/ui/Icon';
import { PageHeader } from '../../session/ui/PageHeader';
import { DayGoalBar } from '../screen/DayGoalBar';
import { homeView, type HomeCard } from './homeView';

const SHOWN = 6;

const TONES: Record<HomeCard['tone'], { icon: IconNode; className: string }> = {
  sales: { icon: Receipt, className: 'text-accent' },
  profit: { icon: TrendingUp, className: 'text-ok-text' },
  stock: { icon: PackageSearch, className: 'text-warn-text' },
  expiry: { icon: CalendarClock, className: 'text-danger-text' },
  debt: { icon: HandCoins, className: 'text-warn-text' },
  orders: { icon: ClipboardList, className: 'text-accent' },
};

export function HomeScreen({ go, openTour, openGreeting }: ScreenProps) {
  const { data, isAdmin, ident, me, today } = useSession();
  const { figures } = usePeriodFigures(today);
  // Noon of the shop's day: expiry days count from today whatever the hour.
  const now = useMemo(() => new Date(dayStart(today) + 12 * 3_600_000), [today]);
  const view = useMemo(
    () =>
      homeView({
        isAdmin,
        uid: ident?.uid ?? '',
        figures,
        products: data.products,
        customers: data.customers,
        totalDebt: data.totalDebt,
        orders: data.orders,
        now,
      }),
    [isAdmin, ident?.uid, figures, data.products, data.customers, data.totalDebt, data.orders, now],
  );
  const name = firstName(me?.name ?? '');
  return (
    <section className="mx-auto flex max-w-5xl flex-col gap-4">
      <PageHeader
        title={name ? `Hola, ${name}` : 'Hola'}
        subtitle={isAdmin ? 'Resumen de hoy en todo el local' : 'Tus ventas de hoy'}
        actions={
          <>
            {isAdmin && (
              <Button variant="ghost" onClick={() => go('informes')}>
                <Icon icon={ClipboardList} size={18} />
                Informe del día
              </Button>
            )}
            <Button variant="ghost" onClick={openGreeting}>
              <Icon icon={MessageCircleHeart} size={18} />
              Mensaje del día
            </Button>
            <Button variant="ghost" onClick={openTour}>
              <Icon icon={BookOpen} size={18} />
              Ver tutorial de ayuda
            </Button>
          </>
        }
      />
      <DayGoalBar sold={view.shopRevenue} goal={data.settings.dailyGoal} />
      <ul aria-label="Números de hoy" className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6">
        {view.cards.map((card) => (
          <FigureCard key={card.label} card={card} />
        ))}
      </ul>
      <div className="grid gap-4 md:grid-cols-2">
        <Panel
          title="Vencimientos a priorizar"
          action={
            isAdmin && (
              <Button variant="ghost" size="small" onClick={() => go('promos')}>
                Armar promos
              </Button>
            )
          }
        >
          {view.expiring.length === 0 ? (
            <EmptyState icon={CalendarClock}>Nada por vencer</EmptyState>
          ) : (
            <ul className="divide-y divide-border">
              {view.expiring.slice(0, SHOWN).map((p) => (
                <li key={p.id} className="flex items-center justify-between gap-2 py-2">
                  <span className="min-w-0 wrap-anywhere">{`${p.name} ×${qtyText(p.stock)}`}</span>
                  <ExpiryChip product={p} today={now} />
                </li>
              ))}
            </ul>
          )}
        </Panel>
        <Panel title="Reponer">
          {view.lowStock.length === 0 ? (
            <EmptyState icon={PackageSearch}>Stock en orden</EmptyState>
          ) : (
            <ul className="divide-y divide-border">
              {view.lowStock.slice(0, SHOWN).map((p) => (
                <li key={p.id} className="flex items-center justify-between gap-2 py-2">
                  <span className="min-w-0 wrap-anywhere">{p.name}</span>
                  <span className="shrink-0 text-sm text-fg-muted">{`${qtyText(p.stock)} / mín ${qtyText(p.minStock)}`}</span>
                </li>
              ))}
            </ul>
          )}
        </Panel>
      </div>
      <Panel title="Cobros por medio de pago">
        {view.tickets === 0 ? (
          <EmptyState icon={Wallet}>Aún no hay ventas hoy</EmptyState>
        ) : (
          <ul className="grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-5">
            {view.byMethod.map(([method, amount]) => (
              <li key={method} className="rounded-lg bg-surface-2 p-3">
                <p className="text-sm text-fg-muted">{methodLabel(method)}</p>
                <p className="text-lg font-bold">{money(amount)}</p>
              </li>
            ))}
          </ul>
        )}
      </Panel>
    </section>
  );
}

function FigureCard({ card }: { card: HomeCard }) {
  const tone = TONES[card.tone];
  return (
    <li className="flex flex-col gap-1 rounded-xl border border-border bg-surface p-3">
      <p className="flex items-center gap-1 text-sm text-fg-muted">
        <Icon icon={tone.icon} size={16} className={tone.className} />
        {card.label}
      </p>
      <p className={cn('text-xl font-bold sm:text-2xl')}>{card.value}</p>
      {card.sub && <p className="text-sm text-fg-muted">{card.sub}</p>}
    </li>
  );
}

function Panel({ title, action, children }: { title: string; action?: ReactNode; children: ReactNode }) {
  return (
    <section aria-label={title} className="rounded-xl border border-border bg-surface p-4">
      <div className="mb-2 flex items-center justify-between gap-2">
        <h2 className="font-bold">{title}</h2>
        {action}
      </div>
      {children}
    </section>
  );
}
