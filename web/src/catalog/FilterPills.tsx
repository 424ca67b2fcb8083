// A row of toggle buttons that picks one filter of a list.
import { cn } from '../session/ui/cn';

interface Props<K extends string> {
  label: string;
  options: readonly { key: K; label: string }[];
  value: K;
  onChange: (key: K) => void;
  tour?: string;
}

export function FilterPills<K extends string>({ label, options, value, onChange, tour }: Props<K>) {
  return (
    <div className="flex flex-wrap gap-2" data-tour={tour} role="group" aria-label={label}>
      {options.map((f) => (
        <button
          key={f.key}
          type="button"
          aria-pressed={value === f.key}
          onClick={() => onChange(f.key)}
          className={cn(
            'min-h-(--touch) rounded-full border px-4 text-sm font-semibold',
            value === f.key ? 'border-accent bg-accent text-on-color' : 'border-border bg-surface',
          )}
        >
          {f.label}
        </button>
      ))}
    </div>
  );
}
