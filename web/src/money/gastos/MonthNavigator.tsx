// "Mes anterior" · Marzo 2025 · "Mes siguiente"; the next month is disabled
// from the current month on.
import { ChevronLeft, ChevronRight } from 'lucide';
import type { ReactNode } from 'react';
import { capitalized, monthLabel, neighbourMonth } from '../../reports/dateLabels';
import { IconButton } from '../../session/ui/Button';

interface Props {
  month: string;
  current: string;
  onChange: (month: string) => void;
  note?: ReactNode;
}

export function MonthNavigator({ month, current, onChange, note }: Props) {
  return (
    <div className="mb-2 flex items-center gap-2">
      <IconButton icon={ChevronLeft} label="Mes anterior" onClick={() => onChange(neighbourMonth(month, -1))} />
      <div className="min-w-0 flex-1 text-center">
        <p className="font-bold" data-testid="month-label">
          {capitalized(monthLabel(month))}
        </p>
        {note && <p className="text-xs text-fg-muted">{note}</p>}
      </div>
      <IconButton icon={ChevronRight} label="Mes siguiente" disabled={month >= current} className="disabled:opacity-40" onClick={() => onChange(neighbourMonth(month, 1))} />
    </div>
  );
}
