// "Menos", the number, "Más" and the quick buttons that add a usual pack size.
import { Minus, Plus } from 'lucide';
import { Button, IconButton } from '../../session/ui/Button';
import { AmountEcho } from '../../session/ui/AmountEcho';
import { inputClass } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';
import { wholeQty } from './intakeFlow';

const QUICK_ADDS = [1, 6, 12, 24] as const;

interface QtyStepperProps {
  label: string;
  value: string;
  onChange: (text: string) => void;
}

export function QtyStepper({ label, value, onChange }: QtyStepperProps) {
  const n = wholeQty(value);
  const id = `qty-${label.replace(/\W+/g, '-')}`;
  return (
    <div className="flex flex-col gap-2">
      <p id={id} className="text-sm font-semibold">
        {label}
      </p>
      <div className="flex items-center gap-2" role="group" aria-labelledby={id}>
        <IconButton icon={Minus} label="Menos" onClick={() => onChange(String(Math.max(0, n - 1)))} />
        <input
          aria-label="Cantidad"
          inputMode="decimal"
          autoComplete="off"
          placeholder="1"
          className={cn(inputClass.replace('w-full ', ''), 'min-h-(--touch) w-24 text-center text-lg font-bold')}
          value={value}
          onChange={(e) => onChange(e.target.value)}
        />
        <IconButton icon={Plus} label="Más" onClick={() => onChange(String(n + 1))} />
      </div>
      <AmountEcho text={value} kind="qty" />
      <div className="flex flex-wrap gap-2">
        {QUICK_ADDS.map((q) => (
          <Button key={q} variant="ghost" size="small" onClick={() => onChange(String(n + q))}>
            +{q}
          </Button>
        ))}
      </div>
    </div>
  );
}
