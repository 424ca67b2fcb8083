// The card "Cálculo del mes": from what was sold to what was left, and the
// notes that explain what the result does not show.
import { money } from '../../session/format';
import { cn } from '../../session/ui/cn';
import type { PeriodFigures } from '../figures';
import { monthNotes } from '../monthNotes';
import { Card } from './Card';

function Line({ label, value, className }: { label: string; value: number; className?: string }) {
  return (
    <p className={cn('flex justify-between gap-3', className)}>
      <span>{label}</span>
      <span className="font-semibold tabular-nums">{money(value)}</span>
    </p>
  );
}

export function MonthStatement({ f, totalDebt }: { f: PeriodFigures; totalDebt: number }) {
  const good = f.net >= 0;
  return (
    <Card title="Cálculo del mes">
      <div className="flex flex-col gap-1" data-testid="month-statement">
        <Line label="Ingresos totales (ventas)" value={f.revenue} />
        <Line label="− Costo de la mercadería vendida" value={f.cogs} className="text-fg-muted" />
        <Line label={`= Ganancia bruta (${Math.round(f.marginGross)}%)`} value={f.gross} className="mt-1 border-t border-border pt-1 text-ok-text" />
        <Line label="− Gastos operativos" value={f.expTotal} className="text-warn-text" />
        <Line label="− Consumo propio de mercadería (a costo)" value={f.ownCost} className="text-warn-text" />
      </div>
      <p
        className={cn(
          'flex justify-between gap-3 rounded-lg border p-3 text-lg font-bold',
          good ? 'border-ok-line bg-ok-soft text-ok-text' : 'border-danger-line bg-danger-soft text-danger-text',
        )}
        data-testid="month-result"
      >
        <span>{good ? 'Ganancia neta estimada' : 'Pérdida estimada'}</span>
        <span className="tabular-nums">{money(f.net)}</span>
      </p>
      {monthNotes(f, totalDebt).map((n) => (
        <p key={n} className="text-sm text-fg-muted">
          {n}
        </p>
      ))}
    </Card>
  );
}
