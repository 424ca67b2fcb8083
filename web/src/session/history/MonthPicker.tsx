// Picks what a history list shows: its recent records, or a past month.
import { useLocalDay } from '../useLocalDay';
import { inputClass } from '../ui/Field';
import { cn } from '../ui/cn';
import { monthLabel, pastMonths, RECENT } from './monthChoice';

export function MonthPicker({ value, onChange, recentLabel }: { value: string; onChange: (month: string) => void; recentLabel: string }) {
  const today = useLocalDay();
  return (
    <label className="flex items-center gap-2 text-sm">
      <span className="font-semibold">Mes</span>
      <select className={cn(inputClass, 'w-auto')} value={value} onChange={(e) => onChange(e.target.value)}>
        <option value={RECENT}>{recentLabel}</option>
        {pastMonths(today, 24).map((m) => (
          <option key={m} value={m}>
            {monthLabel(m)}
          </option>
        ))}
      </select>
    </label>
  );
}
