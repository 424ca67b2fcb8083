// The tab "Ventas (anular)": every sale of a day, voided ones included, and
// voiding a sale; a sale of a day or month already closed asks once more.
import { useState } from 'react';
import { Receipt } from 'lucide';
import { dayText, money, timeText } from '../../session/format';
import { monthOf } from '../../session/records/clock';
import type { Sale, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { useLocalDay } from '../../session/useLocalDay';
import { Button } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';
import { EmptyState } from '../../session/ui/EmptyState';
import { Field } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';
import { fieldClass } from '../../money/ui/Figure';
import { monthLabel } from '../dateLabels';
import { usePeriodRecords } from '../figures';
import { saleLinesText, salePaymentText } from '../saleTexts';

export function SalesTab() {
  const { data, act } = useSession();
  const today = useLocalDay();
  const [day, setDay] = useState(today);
  const [voiding, setVoiding] = useState<WithId<Sale> | null>(null);
  const [closedAsk, setClosedAsk] = useState<{ sale: WithId<Sale>; text: string } | null>(null);
  const { records, loading } = usePeriodRecords(day, day);
  const sales = records?.sales ?? [];
  const kept = sales.filter((s) => !s.voided);
  const sum = kept.reduce((total, s) => total + s.total, 0);

  // A closing keeps the figures it was made with: voiding afterwards does not change it.
  const closedText = (): string | null => {
    const cash = data.cashClosings.some((c) => c.id === day);
    const month = monthOf(day);
    const monthClosed = data.closings.some((c) => c.id === month);
    if (!cash && !monthClosed) return null;
    const what = [cash ? `la caja del ${dayText(day, true)}` : '', monthClosed ? `el mes de ${monthLabel(month)}` : ''].filter(Boolean).join(' y ');
    return `Ya cerraste ${what}. El cierre guardado conserva sus números: esta venta sigue sumando ahí hasta que lo vuelvas a cerrar. Los informes y la caja de hoy sí la descuentan.`;
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-wrap items-end justify-between gap-3 rounded-lg border border-border bg-surface p-4">
        <Field label="Día">
          {(c) => (
            <input
              {...c}
              type="date"
              max={today}
              className={cn(fieldClass, 'w-auto')}
              value={day}
              onChange={(e) => e.target.value && e.target.value <= today && setDay(e.target.value)}
            />
          )}
        </Field>
        <p className="tabular-nums" data-testid="sales-summary">
          {`${kept.length} ventas · `}
          <strong>{money(sum)}</strong>
        </p>
      </div>

      {loading && !records ? (
        <p className="text-fg-muted">Cargando…</p>
      ) : sales.length === 0 ? (
        <EmptyState icon={Receipt}>No hay ventas ese día</EmptyState>
      ) : (
        <ul className="divide-y divide-border rounded-lg border border-border bg-surface" aria-label="Ventas del día">
          {sales.map((s) => (
            <SaleRow key={s.id} sale={s} onVoid={() => setVoiding(s)} />
          ))}
        </ul>
      )}

      {voiding && (
        <Confirm
          title="Anular venta"
          danger
          confirmLabel="Anular venta"
          text={`Venta ${voiding.id} por ${money(voiding.total)} (${saleLinesText(voiding)}). Los productos vuelven al stock y la venta deja de sumar en la caja y en los informes. Queda registrada como anulada.`}
          onConfirm={() => {
            const closed = closedText();
            if (closed) setClosedAsk({ sale: voiding, text: closed });
            else act.voidSale(voiding.id);
          }}
          onClose={() => setVoiding(null)}
        />
      )}
      {closedAsk && (
        <Confirm
          title="Ese período ya está cerrado"
          danger
          confirmLabel="Anular igual"
          text={closedAsk.text}
          onConfirm={() => act.voidSale(closedAsk.sale.id)}
          onClose={() => setClosedAsk(null)}
        />
      )}
    </div>
  );
}

function SaleRow({ sale, onVoid }: { sale: WithId<Sale>; onVoid: () => void }) {
  const voided = sale.voided === true;
  let meta = `${sale.id} · ${sale.userName} · ${salePaymentText(sale)}`;
  if (sale.customerName) meta += ` · fiado a ${sale.customerName}`;
  if (voided) meta += ` · ANULADA por ${sale.voidedBy || '—'}${sale.voidReason ? ` (${sale.voidReason})` : ''}`;
  return (
    <li className={cn('flex items-start gap-3 px-3 py-2', voided && 'opacity-60')} aria-label={`Venta ${sale.id}`}>
      <span className="w-12 shrink-0 text-fg-muted tabular-nums">{timeText(sale.at)}</span>
      <div className="min-w-0 flex-1">
        <p className={cn('wrap-anywhere', voided && 'line-through')}>{saleLinesText(sale)}</p>
        <p className="text-xs text-fg-muted wrap-anywhere">{meta}</p>
      </div>
      <div className="flex shrink-0 flex-col items-end gap-1">
        <span className={cn('font-bold tabular-nums', voided && 'line-through')}>{money(sale.total)}</span>
        {!voided && (
          <Button variant="ghost" size="compact" onClick={onVoid}>
            Anular
          </Button>
        )}
      </div>
    </li>
  );
}
