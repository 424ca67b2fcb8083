// The day's cash closing: the day's summary, the opening fund, the count
// (blind when the shop wants it so), the result, the closing and the archive
// of closings. The reports page shows it on its tab "Cierre de caja".
import { memo, useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { cashClosingFigures, closingOutdated, expectedCash, usePeriodFigures, type PeriodFigures } from '../../reports/figures';
import { longDayLabel } from '../../reports/dateLabels';
import { countText, dayText, dayTimeText, money, timeText } from '../../session/format';
import { readAmount } from '../../session/records/amount';
import { methodLabel } from '../../session/records/lists';
import type { CashClosing, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { useLocalDay } from '../../session/useLocalDay';
import { Button } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';
import { Field } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';
import { openingFund } from '../openingFund';
import { amountField } from '../typedAmount';
import { fieldClass } from '../ui/Figure';
import { AmountInput } from '../../session/ui/AmountInput';

/** A typed amount: its value, or the message of what is wrong with it; empty text is none. */
function typed(text: string): { value: number | null; error?: string } {
  if (text.trim() === '') return { value: null };
  const r = readAmount(text);
  return r.ok ? { value: r.value } : { value: null, error: r.message };
}

interface CashClosingCardProps {
  /** The day shown, when the page shares it with other cards; else the card keeps its own. */
  day?: string;
  onDay?: (day: string) => void;
  /** Told whether the day's figures may be shown (a blind count hides them until it is confirmed). */
  onRevealed?: (revealed: boolean) => void;
}

export function CashClosingCard({ day: sharedDay, onDay, onRevealed }: CashClosingCardProps = {}) {
  const { data, act, periods, session } = useSession();
  const today = useLocalDay();
  const [ownDay, setOwnDay] = useState(today);
  const day = sharedDay ?? ownDay;
  const setDay = onDay ?? setOwnDay;
  const figures = usePeriodFigures(day).figures;
  const closing = data.cashClosings.find((c) => c.id === day);
  // The cash of unclosed days changes with any figure: computed again on the figures' version.
  const version = useSyncExternalStore(periods.subscribe, periods.getVersion);
  const fund = useMemo(
    () => openingFund(day, data.cashClosings, (d) => periods.figures(d)?.cashNet ?? 0),
    [day, data.cashClosings, periods, version],
  );
  const [openingText, setOpeningText] = useState('');
  const [countedText, setCountedText] = useState('');
  const [peeked, setPeeked] = useState(false);
  const [confirmed, setConfirmed] = useState(false);
  const [endShiftToo, setEndShiftToo] = useState(false);
  const [asking, setAsking] = useState(false);

  // A new day, or a closing of it made here or on another device, starts the count again.
  const resetKey = `${day}|${closing?.closedAt ?? ''}|${fund.from ?? ''}`;
  useEffect(() => {
    setOpeningText(amountField(fund.amount));
    setCountedText(closing && closing.counted !== null && closing.counted !== undefined ? amountField(Number(closing.counted) || 0) : '');
    setPeeked(false);
    setConfirmed(false);
  }, [resetKey]);

  const opening = typed(openingText);
  const counted = typed(countedText);
  const blind = data.settings.blindCount !== false && !closing;
  const revealed = !blind || peeked || confirmed;
  useEffect(() => onRevealed?.(revealed), [onRevealed, revealed]);
  const expected = figures ? expectedCash(opening.value ?? 0, figures) : 0;
  const diff = counted.value === null ? null : counted.value - expected;
  const isToday = day === today;
  const readable = !opening.error && !counted.error;
  const outdated = !!closing && !!figures && closingOutdated(closing, figures);

  const close = () => {
    if (!figures) return;
    act.closeCash(day, cashClosingFigures(figures, { opening: opening.value ?? 0, counted: counted.value, blind: blind && !peeked }));
    if (endShiftToo && isToday && session.shiftId) act.endShift();
  };

  const archive = useMemo(() => [...data.cashClosings].sort((a, b) => (a.id < b.id ? 1 : -1)).slice(0, 15), [data.cashClosings]);

  return (
    <section aria-label="Cierre de caja" className="flex flex-col gap-4">
      <div className="flex flex-wrap items-end gap-3">
        <Field label="Día">
          {(c) => <input {...c} type="date" max={today} className={cn(fieldClass, 'w-auto')} value={day} onChange={(e) => e.target.value && e.target.value <= today && setDay(e.target.value)} />}
        </Field>
        {closing && <p className="text-sm text-fg-muted">{`Caja cerrada el ${dayTimeText(closing.closedAt)} por ${closing.userName || '—'}.`}</p>}
      </div>

      {!figures ? (
        <p className="text-fg-muted">Cargando…</p>
      ) : (
        <>
          {revealed ? (
            <DaySummary day={day} f={figures} />
          ) : (
            <div className="rounded-lg border border-border bg-surface p-3">
              <h3 className="font-bold">{`Resumen de la jornada · ${longDayLabel(day)}`}</h3>
              <p className="text-sm text-fg-muted">Los números del día aparecen cuando confirmes lo que contaste.</p>
            </div>
          )}

          <div className="flex flex-col gap-3 rounded-lg border border-accent-line bg-accent-soft p-3" data-testid="cash-box">
            {revealed && (
              <p className="flex justify-between gap-2 font-bold">
                <span>Efectivo neto de la jornada</span>
                <span className="tabular-nums">{money(figures.cashNet)}</span>
              </p>
            )}
            <div className="grid gap-3 sm:grid-cols-2">
              <Field
                label="Fondo inicial en caja ($)"
                error={opening.error}
                hint={
                  fund.unclosed.length > 0
                    ? `Hay ${fund.unclosed.length === 1 ? 'un día' : `${fund.unclosed.length} días`} sin cerrar desde el ${dayText(fund.from ?? '', true)}: el fondo suma lo que quedó en caja ese día y el efectivo que se movió después.`
                    : undefined
                }
              >
                {(c) => <AmountInput {...c} className={fieldClass} value={openingText} onChange={(e) => setOpeningText(e.target.value)} />}
              </Field>
              <Field label="Efectivo contado ($)" error={counted.error} hint="Opcional: para ver faltante/sobrante">
                {(c) => (
                  <AmountInput
                    {...c}
                    className={fieldClass}
                    placeholder="—"
                    value={countedText}
                    onChange={(e) => {
                      setCountedText(e.target.value);
                      if (blind && !peeked) setConfirmed(false);
                    }}
                  />
                )}
              </Field>
            </div>
            {revealed ? (
              <div data-testid="expected">
                <p className="flex justify-between gap-2">
                  <span>Dinero que debería haber en caja</span>
                  <strong className="tabular-nums">{money(expected)}</strong>
                </p>
                {diff !== null && <Difference diff={diff} />}
                {outdated && (
                  <p role="status" className="mt-2 text-sm font-semibold text-warn-text">
                    {`Después del cierre de las ${timeText(closing?.closedAt)} hubo ventas, gastos o retiros: el conteo guardado no los incluye. Contá de nuevo y tocá “Volver a cerrar la caja”.`}
                  </p>
                )}
              </div>
            ) : (
              <div className="flex flex-col gap-2">
                <p className="text-sm">Arqueo ciego: contá la plata y cargala arriba; recién ahí aparece la diferencia.</p>
                <div className="flex flex-wrap gap-2">
                  <Button size="small" disabled={counted.value === null || !!counted.error} onClick={() => setConfirmed(true)}>
                    Confirmar conteo
                  </Button>
                  <Button variant="ghost" size="small" onClick={() => setPeeked(true)}>
                    Ver sin contar
                  </Button>
                </div>
              </div>
            )}
          </div>

          {revealed && <DayResult f={figures} />}

          <div className="flex flex-wrap items-center gap-3">
            <Button variant="success" disabled={!revealed || !readable} onClick={() => setAsking(true)}>
              {closing ? 'Volver a cerrar la caja' : 'Cerrar caja del día'}
            </Button>
            {isToday && (
              <label className="flex items-center gap-2 text-sm">
                <input type="checkbox" className="size-5" checked={endShiftToo} onChange={(e) => setEndShiftToo(e.target.checked)} /> y cerrar mi turno
              </label>
            )}
          </div>
          {asking && (
            <Confirm
              title={`Cerrar la caja de ${dayText(day, true)}`}
              confirmLabel="Cerrar caja"
              text={`Se archiva el reporte: ventas ${money(figures.revenue)}, efectivo neto ${money(figures.cashNet)}, caja esperada ${money(expected)}, resultado ${money(figures.net)}.${endShiftToo && isToday ? ' También se cierra tu turno.' : ''}`}
              onConfirm={close}
              onClose={() => setAsking(false)}
            />
          )}
        </>
      )}

      <ClosingArchive archive={archive} onDay={setDay} />
    </section>
  );
}

/** The last closings, each opening its day; drawn again only when the closings change. */
const ClosingArchive = memo(function ClosingArchive({ archive, onDay }: { archive: readonly WithId<CashClosing>[]; onDay: (day: string) => void }) {
  if (archive.length === 0) return null;
  return (
    <div>
      <h3 className="mb-1 font-bold">Cajas cerradas (archivo)</h3>
      <ul className="divide-y divide-border rounded-lg border border-border bg-surface" aria-label="Cajas cerradas">
        {archive.map((c) => (
          <li key={c.id}>
            <button type="button" className="flex w-full flex-wrap items-center gap-2 px-3 py-2 text-left text-sm hover:bg-surface-2" onClick={() => onDay(c.id)}>
              <span className="font-semibold">{dayText(c.id, true)}</span>
              <span className="text-fg-muted">{`· ${c.userName || '—'}`}</span>
              <span className="flex-1">{`ventas ${money(Number(c.sales) || 0)}`}</span>
              <span className={cn('font-bold tabular-nums', (Number(c.net) || 0) >= 0 ? 'text-ok-text' : 'text-danger-text')}>{money(Number(c.net) || 0)}</span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
});

function Line({ label, value, tone, bold, indent }: { label: string; value: number; tone?: string; bold?: boolean; indent?: boolean }) {
  return (
    <p className={cn('flex justify-between gap-2', bold && 'font-bold', indent && 'pl-4 text-sm', tone)}>
      <span>{label}</span>
      <span className="tabular-nums">{money(value)}</span>
    </p>
  );
}

function DaySummary({ day, f }: { day: string; f: PeriodFigures }) {
  const methods = Object.entries(f.byMethod)
    .filter(([, v]) => v > 0)
    .sort((a, b) => b[1] - a[1]);
  const otherPayments = f.paidTotal - f.cashPaid;
  return (
    <div className="flex flex-col gap-1 rounded-lg border border-border bg-surface p-3" data-testid="day-summary">
      <h3 className="font-bold">{`Resumen de la jornada · ${longDayLabel(day)}`}</h3>
      <Line label={`Ventas (${countText(f.count, 'ticket', 'tickets')})`} value={f.revenue} bold />
      {methods.map(([m, v]) => (
        <Line key={m} label={methodLabel(m)} value={v} indent tone={m === 'cuenta' ? 'text-warn-text' : undefined} />
      ))}
      {f.fiado > 0 && <p className="text-xs text-fg-muted">El fiado se cuenta como venta del día, pero la plata entra recién cuando el cliente paga.</p>}
      <hr className="my-1 border-border" />
      {f.cashPaid > 0 && <Line label="+ Cobros de fiado en efectivo" value={f.cashPaid} />}
      {otherPayments > 0 && <Line label="Cobros de fiado por otros medios" value={otherPayments} />}
      <Line label="− Gastos pagados en efectivo" value={f.cashExpenses} />
      {f.cashPurchases > 0 && <Line label="− Mercadería comprada y pagada en efectivo" value={f.cashPurchases} />}
      <Line label="− Retiros de dinero" value={f.drawn} />
      <Line label="Gastos con otros medios (no salen de la caja)" value={f.expTotal - f.cashExpenses} />
      <Line label="Consumo propio de mercadería (a costo)" value={f.ownCost} />
    </div>
  );
}

function Difference({ diff }: { diff: number }) {
  const rounded = Math.round(diff);
  const [label, tone]: [string, string] = rounded === 0 ? ['Caja cuadrada', 'text-ok-text'] : rounded > 0 ? ['Sobrante', 'text-warn-text'] : ['Faltante', 'text-danger-text'];
  return (
    <p className={cn('flex justify-between gap-2 font-bold', tone)} data-testid="difference">
      <span>{label}</span>
      <span className="tabular-nums">{money(Math.abs(diff))}</span>
    </p>
  );
}

function DayResult({ f }: { f: PeriodFigures }): ReactNode {
  const good = f.net >= 0;
  return (
    <div className={cn('rounded-lg border p-3', good ? 'border-ok-line bg-ok-soft' : 'border-danger-line bg-danger-soft')} data-testid="day-result">
      <p className="flex justify-between gap-2 font-bold">
        <span>Resultado del día (ganancia neta)</span>
        <span className="tabular-nums">{money(f.net)}</span>
      </p>
      <p className="text-sm">
        {`Ganancia bruta ${money(f.gross)} − gastos ${money(f.expTotal)} − consumo propio ${money(f.ownCost)}. Las ventas anuladas no cuentan.`}
        {f.buyTotal > 0 &&
          ` La mercadería comprada hoy (${money(f.buyTotal)}) sale de la caja pero no baja la ganancia: su costo se descuenta al venderla.`}
      </p>
    </div>
  );
}
