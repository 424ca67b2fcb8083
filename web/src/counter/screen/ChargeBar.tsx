// The phone's bottom bar of the counter: the total and "Cobrar", always in
// view however long the cart grows (wide screens have them in the payment card).
import { money } from '../../session/format';
import { Button } from '../../session/ui/Button';
import type { PaymentFigures } from '../payment';
import { chargeButtonText, unitsText } from '../paymentTexts';

interface ChargeBarProps {
  figures: PaymentFigures;
  units: number;
  lines: number;
  onCharge: () => void;
}

export function ChargeBar({ figures, units, lines, onCharge }: ChargeBarProps) {
  return (
    <div
      data-testid="charge-bar"
      className="sticky bottom-(--phone-bar) z-20 flex items-center gap-3 rounded-xl border border-border bg-surface p-3 shadow-lg max-lg:order-2 lg:hidden"
    >
      <div className="min-w-0 flex-1">
        <p className="text-xs font-semibold text-fg-muted">Total · {unitsText(units)}</p>
        <p className="text-2xl font-extrabold [overflow-wrap:anywhere]" data-testid="counter-total">
          {money(figures.total)}
        </p>
      </div>
      <Button variant="success" size="large" className="shrink-0 px-4" disabled={!figures.canCharge} onClick={onCharge}>
        {chargeButtonText(figures, lines)}
      </Button>
    </div>
  );
}
