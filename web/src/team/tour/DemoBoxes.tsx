// The tour's static examples: the change to give, a price from a margin, the
// expiry traffic light and a combo.
import { CircleCheck, Clock, TriangleAlert } from 'lucide';
import { cn } from '../../session/ui/cn';
import { Icon } from '../../session/ui/Icon';
import type { DemoBox } from './tourSteps';

function Row({ label, value, className }: { label: string; value: string; className?: string }) {
  return (
    <div className={cn('flex justify-between gap-2', className)}>
      <span>{label}</span>
      <span className="font-bold">{value}</span>
    </div>
  );
}

export function Demo({ box }: { box: DemoBox }) {
  const frame = 'mt-2 flex flex-col gap-1 rounded-lg border border-border bg-surface-2 p-3 text-sm';
  if (box === 'change') {
    return (
      <div className={frame}>
        <Row label="Total" value="$ 3.900" />
        <Row label="Te pagan con" value="$ 5.000" />
        <Row label="Vuelto" value="$ 1.100" className="rounded bg-ok-soft px-1 text-ok-text" />
      </div>
    );
  }
  if (box === 'margin') {
    return (
      <div className={frame}>
        <p>Costo $ 1.000</p>
        <div className="flex flex-wrap gap-1">
          {['+30%', '+40%', '+50%', '+60%', '+100%'].map((chip) => (
            <span
              key={chip}
              className={cn('rounded-full px-2 py-0.5 text-xs font-semibold', chip === '+40%' ? 'bg-accent text-on-color' : 'bg-surface-3')}
            >
              {chip}
            </span>
          ))}
        </div>
        <Row label="Precio final" value="$ 1.400" />
        <Row label="Ganancia" value="$ 400" className="text-ok-text" />
      </div>
    );
  }
  if (box === 'traffic') {
    const rows = [
      { icon: CircleCheck, range: 'Más de 30 días', word: 'Tranquilo', className: 'bg-ok-soft text-ok-text' },
      { icon: Clock, range: '8 a 30 días', word: 'Atento', className: 'bg-warn-soft text-warn-text' },
      { icon: TriangleAlert, range: '7 días o menos', word: 'Sacalo ya', className: 'bg-danger-soft text-danger-text' },
    ];
    return (
      <div className={frame}>
        {rows.map((r) => (
          <div key={r.range} className={cn('flex items-center justify-between gap-2 rounded px-2 py-1', r.className)}>
            <span className="flex items-center gap-1">
              <Icon icon={r.icon} size={16} />
              {r.range}
            </span>
            <span className="font-bold">{r.word}</span>
          </div>
        ))}
      </div>
    );
  }
  return (
    <div className={frame}>
      <p className="font-semibold">Gaseosa 1.5L + Alfajor por vencer</p>
      <p>
        <span className="text-lg font-bold">$ 1.980</span> <s className="text-fg-muted">$ 2.500</s>
      </p>
      <p className="text-ok-text">Ganás $ 330</p>
    </div>
  );
}
