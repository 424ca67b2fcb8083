// A row of tabs; the selected one is highlighted and reported as selected.
import { cn } from './cn';
import { Icon, type IconNode } from './Icon';

export interface Tab<K extends string> {
  key: K;
  label: string;
  icon?: IconNode;
}

interface TabsProps<K extends string> {
  tabs: readonly Tab<K>[];
  value: K;
  onChange: (key: K) => void;
  /** Tabs share the whole width unless told not to. */
  fill?: boolean;
  label?: string;
}

export function Tabs<K extends string>({ tabs, value, onChange, fill = true, label }: TabsProps<K>) {
  return (
    <div role="tablist" aria-label={label} className="flex gap-1 rounded-lg bg-surface-3 p-1">
      {tabs.map((t) => {
        const selected = t.key === value;
        return (
          <button
            key={t.key}
            type="button"
            role="tab"
            aria-selected={selected}
            onClick={() => onChange(t.key)}
            className={cn(
              'inline-flex items-center justify-center gap-2 rounded-md px-3 text-sm font-semibold',
              'transition-colors duration-(--dur-fast)',
              fill && 'flex-1',
              selected ? 'bg-surface text-accent-text shadow-sm' : 'text-fg-muted hover:text-fg',
            )}
          >
            {t.icon && <Icon icon={t.icon} size={18} />}
            {t.label}
          </button>
        );
      })}
    </div>
  );
}
