// The expiry chip: icon and label of a product's expiry level, in its colour.
import { CircleCheck, Clock, Minus, TriangleAlert } from 'lucide';
import { Icon, type IconNode } from '../session/ui/Icon';
import { cn } from '../session/ui/cn';
import { expiryInfo, type ExpiryLevel } from './expiry';

const LOOK: Record<ExpiryLevel, { icon: IconNode; className: string }> = {
  none: { icon: Minus, className: 'bg-surface-3 text-fg-muted' },
  red: { icon: TriangleAlert, className: 'bg-danger-soft text-danger-text' },
  yellow: { icon: Clock, className: 'bg-warn-soft text-warn-text' },
  green: { icon: CircleCheck, className: 'bg-ok-soft text-ok-text' },
};

interface ExpiryChipProps {
  product: { expiry?: string };
  compact?: boolean;
  today?: Date;
}

export function ExpiryChip({ product, compact = false, today }: ExpiryChipProps) {
  const info = expiryInfo(product, today);
  const look = LOOK[info.level];
  return (
    <span
      data-level={info.level}
      title={info.label}
      className={cn('inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs font-semibold whitespace-nowrap', look.className)}
    >
      <Icon icon={look.icon} size={14} />
      {compact ? info.compact : info.label}
    </span>
  );
}
