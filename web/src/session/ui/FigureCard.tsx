// A figure: an icon in a tinted square, a label, a large value, a sub-line.
import type { ReactNode } from 'react';
import { cn } from './cn';
import { Icon, type IconNode } from './Icon';

export type Tint = 'slate' | 'indigo' | 'emerald' | 'amber' | 'rose';

const TINTS: Record<Tint, string> = {
  slate: 'bg-surface-3 text-fg-muted',
  indigo: 'bg-accent-soft text-accent-text',
  emerald: 'bg-ok-soft text-ok-text',
  amber: 'bg-warn-soft text-warn-text',
  rose: 'bg-danger-soft text-danger-text',
};

interface FigureCardProps {
  icon: IconNode;
  label: string;
  value: ReactNode;
  sub?: ReactNode;
  tint?: Tint;
}

export function FigureCard({ icon, label, value, sub, tint = 'slate' }: FigureCardProps) {
  return (
    <div className="flex items-start gap-3 rounded-lg border border-border bg-surface p-4">
      <span className={cn('flex size-10 shrink-0 items-center justify-center rounded-md', TINTS[tint])}>
        <Icon icon={icon} size={20} />
      </span>
      <div className="min-w-0">
        <p className="text-sm text-fg-muted">{label}</p>
        <p className="text-2xl font-bold tabular-nums">{value}</p>
        {sub && <p className="text-sm text-fg-muted">{sub}</p>}
      </div>
    </div>
  );
}
