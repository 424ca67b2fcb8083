// The tab "Reporte mensual": the month's statement, its charts, its picture
// and text for the WhatsApp group, the month closing and the closed months.
import { memo, useState } from 'react';
import { ChevronLeft, ChevronRight } from 'lucide';
import { dayText, money } from '../../session/format';
import { daysInMonth, localDay } from '../../session/records/clock';
import type { Closing, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';
import { cn } from '../../session/ui/cn';
import { BarChartSvg } from '../charts/BarChartSvg';
import { dailyChart, salesSplit } from '../charts/geometry';
import { RankingBars } from '../charts/RankingBars';
import { RingChart } from '../charts/RingChart';
import { capitalized, currentMonth, monthLabel, neighbourMonth } from '../dateLabels';
import { monthClosingFigures, usePeriodFigures, type PeriodFigures } from '../figures';
import { PicturePreview } from '../pictures/PicturePreview';
import { pictureWithPreview } from '../pictures/pictureBlob';
import { usePicture } from '../pictures/usePicture';
import { ShareBlock } from '../share/ShareBlock';
import { monthTextSummary } from '../summaries';
import { Card, NarrowOnly, TwoColumns } from './Card';
import { MonthStatement } from './MonthStatement';

const NO_FIGURES = { revenue: 0, net: 0 };

/** The day of an instant on the shop's clock, as 14/03/2025; "—" when it is not an instant. */
function closedOn(instant: string): string {
  const d = new Date(instant);
  return Number.isNaN(d.getTime()) ? '—' : dayText(localDay(d), true);
}

export function MonthTab() {
  const { data, me, act } = useSession();
  const current = currentMonth();
  const [month, setMonth] = useState(current);
  const [asking, setAsking] = useState(false);
  const previousMonth = neighbourMonth(month, -1);
  const { figures: f } = usePeriodFigures(month);
  const before = usePeriodFigures(previousMonth);
  // The month before only feeds the comparison: when it cannot be had, the picture says "sin datos".
  const p = before.figures ?? (before.loading ? null : NO_FIGURES);
  const closing = data.closings.find((c) => c.id === month);
  const shop = data.settings.shopName;
  const person = me?.name ?? '';
  const picture = usePicture(
    month,
    `cierre-${month}.jpg`,
    [f, p, shop, person],
    f && p ? () => pictureWithPreview({ kind: 'month', input: { figures: f, previous: p, month, previousMonth, shop, person, now: new Date() } }) : null,
  );
  const text = f ? monthTextSummary(f, month, shop) : '';
  const preview = <PicturePreview source={picture} alt="Cierre mensual" />;

  return (
    <TwoColumns
      main={
        <>
          <nav aria-label="Mes" className="flex flex-col items-center gap-1 rounded-lg border border-border bg-surface p-3">
            <div className="flex w-full items-center justify-between gap-2">
              <Button variant="ghost" size="small" icon={ChevronLeft} onClick={() => setMonth(neighbourMonth(month, -1))}>
                Mes anterior
              </Button>
              <h2 className="text-center text-lg font-bold">{capitalized(monthLabel(month))}</h2>
              <Button variant="ghost" size="small" icon={ChevronRight} disabled={month >= current} onClick={() => setMonth(neighbourMonth(month, 1))}>
                Mes siguiente
              </Button>
            </div>
            {closing && (
              <p className="text-sm text-fg-muted">{`Cerrado el ${closedOn(closing.closedAt)} por ${closing.userName || '—'}`}</p>
            )}
          </nav>

          {!f ? (
            <p className="text-fg-muted">Cargando…</p>
          ) : (
            <>
              <MonthStatement f={f} totalDebt={data.totalDebt} />
              <Card title="Evolución de ventas día por día">
                <DailyChart f={f} month={month} />
              </Card>
              <Card title="Ingresos vs. gastos vs. costos">
                <Split f={f} />
              </Card>
              <Card title="Los 5 productos más vendidos">
                <RankingBars top={f.top} />
              </Card>
              <Card title="Compartir el cierre">
                <NarrowOnly>{preview}</NarrowOnly>
                <ShareBlock source={picture} text={text} />
                <div>
                  <Button onClick={() => setAsking(true)}>{closing ? 'Volver a cerrar el mes' : 'Cerrar el mes'}</Button>
                </div>
                <p className="text-sm text-fg-muted">Cerrar guarda una foto de los números y la deja en el historial, aunque después se cambien datos.</p>
              </Card>
              {asking && (
                <Confirm
                  title={`Cerrar ${monthLabel(month)}`}
                  text={`Se guarda: ventas ${money(f.revenue)}, ganancia bruta ${money(f.gross)}, gastos ${money(f.expTotal)} y resultado ${money(f.net)}. Queda registrado a tu nombre.`}
                  confirmLabel="Cerrar mes"
                  onConfirm={() => act.closeMonth(month, monthClosingFigures(f))}
                  onClose={() => setAsking(false)}
                />
              )}
            </>
          )}

          <ClosedMonths closings={data.closings} onMonth={setMonth} />
        </>
      }
      side={preview}
    />
  );
}

/** The months closed, newest first, each opening its month; drawn again only when the closings change. */
const ClosedMonths = memo(function ClosedMonths({ closings, onMonth }: { closings: readonly WithId<Closing>[]; onMonth: (month: string) => void }) {
  if (closings.length === 0) return null;
  const newestFirst = [...closings].sort((a, b) => (a.id < b.id ? 1 : -1));
  return (
    <Card title="Meses cerrados">
      <ul className="flex flex-col divide-y divide-border" aria-label="Meses cerrados">
        {newestFirst.map((c) => {
          const net = Number(c.net) || 0;
          return (
            <li key={c.id}>
              <button
                type="button"
                className="flex min-h-(--touch) w-full items-center justify-between gap-2 px-1 text-left hover:bg-surface-2"
                onClick={() => onMonth(c.id)}
              >
                <span className="font-semibold">{capitalized(monthLabel(c.id))}</span>
                <span className={cn('font-bold tabular-nums', net >= 0 ? 'text-ok-text' : 'text-danger-text')}>{money(net)}</span>
              </button>
            </li>
          );
        })}
      </ul>
    </Card>
  );
});

function DailyChart({ f, month }: { f: PeriodFigures; month: string }) {
  const days = daysInMonth(month);
  const labels = Array.from({ length: days }, (_, i) => String(i + 1));
  const values = labels.map((d) => f.byDay[`${month}-${d.padStart(2, '0')}`] ?? 0);
  return <BarChartSvg chart={dailyChart(values, labels)} label="Evolución de ventas por día" line />;
}

function Split({ f }: { f: PeriodFigures }) {
  const { slices, centre, loss } = salesSplit(f);
  return (
    <>
      <RingChart slices={slices} centre={centre} extra={loss > 0 ? { label: 'Pérdida', value: -loss, color: '#be123c' } : undefined} />
      <p className="text-sm text-fg-muted">
        {loss > 0
          ? `Lo vendido (${money(f.revenue)}) no alcanzó a cubrir el costo de la mercadería, los gastos y el consumo propio.`
          : `En qué se fue cada peso vendido (${money(f.revenue)}): el costo de la mercadería, los gastos, el consumo propio y lo que quedó de ganancia.`}
      </p>
    </>
  );
}
