// The row of margin buttons (+30% … +100%) and the "Otro %" box that the
// margin calculator and the pack panel share.
import type { ReactNode } from 'react';
import { AmountInput } from '../session/ui/AmountInput';
import { inputClass } from '../session/ui/Field';
import { cn } from '../session/ui/cn';

export const MARGIN_STEPS = [30, 40, 50, 60, 100] as const;

interface MarginStepsProps {
  /** The step shown as chosen, if any. */
  active: number | null;
  disabled: boolean;
  onStep: (margin: number) => void;
  other: string;
  onOther: (text: string) => void;
  /** Shown after the box (the calculator's "Aplicar"). */
  children?: ReactNode;
}

export function MarginSteps({ active, disabled, onStep, other, onOther, children }: MarginStepsProps) {
  return (
    <div className="flex flex-wrap items-center gap-2">
      {MARGIN_STEPS.map((m) => (
        <button
          key={m}
          type="button"
          disabled={disabled}
          aria-pressed={active === m}
          onClick={() => onStep(m)}
          className={cn(
            'min-h-(--touch) rounded-md border px-3 text-sm font-semibold disabled:opacity-50',
            active === m ? 'border-accent bg-accent text-on-color' : 'border-border bg-surface',
          )}
        >
          +{m}%
        </button>
      ))}
      <AmountInput
        aria-label="Otro %"
        placeholder="Otro %"
        kind="percent"
        className={cn(inputClass, 'min-h-(--touch) w-24')}
        echoClassName="basis-full"
        value={other}
        onChange={(e) => onOther(e.target.value)}
      />
      {children}
    </div>
  );
}
