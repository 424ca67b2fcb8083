// The save status: in the side bar as a line (with the error dismissible),
// in the phone header as a coloured dot.
import type { SyncStatus } from '../state/writeQueue';
import { cn } from '../ui/cn';

type Look = { dot: string; tip: string; spoken: string };

export function statusLook(sync: SyncStatus): Look {
  if (sync.error) return { dot: 'bg-danger', tip: sync.error, spoken: 'Error al guardar' };
  if (sync.pending > 0) return { dot: 'bg-warn animate-pulse', tip: 'Guardando…', spoken: 'Guardando' };
  return { dot: 'bg-ok', tip: 'Todo guardado', spoken: 'Todo guardado' };
}

export function SaveLine({ sync, onDismiss }: { sync: SyncStatus; onDismiss: () => void }) {
  if (sync.error) {
    return (
      <button
        type="button"
        onClick={onDismiss}
        className="w-full rounded-md bg-danger-soft px-3 py-2 text-left text-sm text-danger-text"
      >
        {sync.error} <span className="underline">Cerrar</span>
      </button>
    );
  }
  const look = statusLook(sync);
  return (
    <p role="status" className="flex items-center gap-2 text-sm">
      <span aria-hidden="true" className={cn('size-2.5 rounded-full', look.dot)} />
      {look.tip}
    </p>
  );
}

export function SaveDot({ sync }: { sync: SyncStatus }) {
  const look = statusLook(sync);
  return (
    <span role="status" title={look.tip} className="inline-flex size-6 items-center justify-center">
      <span aria-hidden="true" className={cn('size-3 rounded-full', look.dot)} />
      <span className="sr-only">{look.spoken}</span>
    </span>
  );
}
