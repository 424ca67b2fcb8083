// The end of a step's form: its error in a red box, then "Cancelar" and the confirming button.
import { Button } from '../../session/ui/Button';

interface StepFooterProps {
  error: string;
  confirmLabel: string;
  onConfirm: () => void;
  onCancel: () => void;
}

export function StepFooter({ error, confirmLabel, onConfirm, onCancel }: StepFooterProps) {
  return (
    <>
      {error && (
        <p role="alert" className="rounded-md border border-danger bg-danger-soft p-3 font-semibold text-danger-text">
          {error}
        </p>
      )}
      <div className="flex flex-wrap justify-end gap-2">
        <Button variant="ghost" onClick={onCancel}>
          Cancelar
        </Button>
        <Button variant="success" onClick={onConfirm}>
          {confirmLabel}
        </Button>
      </div>
    </>
  );
}
