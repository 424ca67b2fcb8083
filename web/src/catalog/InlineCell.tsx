// A products table cell an administrator corrects in place: a press turns it
// into an input; Enter or leaving commits, Escape drops the edit.
import { useRef, useState } from 'react';
import { money } from '../session/format';
import { useSession } from '../session/SessionContext';
import { inputClass } from '../session/ui/Field';
import { cn } from '../session/ui/cn';
import { inlineValue, type InlineField } from './inlineEdit';

interface InlineCellProps {
  productId: string;
  field: InlineField;
  value: string | number;
  label: string;
}

export function InlineCell({ productId, field, value, label }: InlineCellProps) {
  const { act } = useSession();
  const [typed, setTyped] = useState<string | null>(null);
  const done = useRef(false);
  const numeric = field === 'cost' || field === 'price';

  const finish = (commit: boolean) => {
    if (done.current || typed === null) return;
    done.current = true;
    if (commit) {
      const next = inlineValue(field, value, typed);
      if (next !== undefined) act.quickEdit(productId, { [field]: next });
    }
    setTyped(null);
  };

  if (typed !== null) {
    return (
      <input
        autoFocus
        aria-label={label}
        className={cn(inputClass, 'min-h-9 py-1 text-sm')}
        type={numeric ? 'number' : 'text'}
        min={numeric ? 0 : undefined}
        step={numeric ? 'any' : undefined}
        inputMode={numeric ? 'decimal' : undefined}
        value={typed}
        onChange={(e) => setTyped(e.target.value)}
        onBlur={() => finish(true)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') finish(true);
          if (e.key === 'Escape') {
            e.stopPropagation();
            finish(false);
          }
        }}
      />
    );
  }
  const shown = numeric ? money(Number(value)) : String(value);
  return (
    <button
      type="button"
      title="Tocá para editar"
      aria-label={`${label}: ${shown || 'vacío'}`}
      className="w-full rounded px-1 py-1 text-left hover:bg-surface-2"
      onClick={() => {
        done.current = false;
        setTyped(String(value));
      }}
    >
      {shown === '' ? <span className="text-fg-muted">—</span> : shown}
    </button>
  );
}
