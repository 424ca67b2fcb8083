// The save status: what this device has not yet got onto the PC. In the side
// bar as a line, in the phone header as a coloured dot; under either, the
// notice of a lost connection, the count of actions waiting to be sent (which
// opens their list) and the last error, each as visible text with its own
// button, so a phone (which shows no tooltips) reads it too.
import type { PendingView } from '../state/pendingList';
import { refusedText, waitingText } from '../state/pendingList';
import type { SyncStatus } from '../state/writeQueue';
import { cn } from '../ui/cn';

type Look = { dot: string; tip: string; spoken: string };

export function statusLook(sync: SyncStatus, pending: PendingView): Look {
  if (sync.error || pending.refused > 0) return { dot: 'bg-danger', tip: sync.error || refusedText(pending), spoken: 'Error al guardar' };
  if (!pending.reachable) {
    const tip = waitingText(pending) || 'Sin conexión con la PC';
    return { dot: 'bg-danger', tip, spoken: tip };
  }
  if (pending.waiting > 0 || sync.pending > 0) return { dot: 'bg-warn animate-pulse', tip: 'Guardando…', spoken: 'Guardando' };
  return { dot: 'bg-ok', tip: 'Todo guardado', spoken: 'Todo guardado' };
}

export function SaveLine({ sync, pending }: { sync: SyncStatus; pending: PendingView }) {
  const look = statusLook(sync, pending);
  return (
    <p role="status" className="flex items-center gap-2 text-sm">
      <span aria-hidden="true" className={cn('size-2.5 shrink-0 rounded-full', look.dot)} />
      {look.tip}
    </p>
  );
}

export function SaveDot({ sync, pending }: { sync: SyncStatus; pending: PendingView }) {
  const look = statusLook(sync, pending);
  return (
    <span role="status" title={look.tip} className="inline-flex size-6 items-center justify-center">
      <span aria-hidden="true" className={cn('size-3 rounded-full', look.dot)} />
      <span className="sr-only">{look.spoken}</span>
    </span>
  );
}

/** What the person is told when the PC does not answer: on the PC itself, its own program is closed. */
export function offlineText(onPc: boolean): string {
  return onPc
    ? 'El programa del local no responde en esta PC. Podés seguir vendiendo: lo que registres queda guardado en este navegador y se envía solo cuando el programa vuelva a abrirse.'
    : 'Sin conexión con la PC del local. Podés seguir vendiendo: lo que registres queda guardado en este equipo y se envía solo cuando vuelva la conexión.';
}

interface SyncNoticeProps {
  sync: SyncStatus;
  pending: PendingView;
  onPc: boolean;
  dismissError: () => void;
  openPending: () => void;
  /** The dark side bar's colours. */
  rail?: boolean;
}

export function SyncNotice({ sync, pending, onPc, dismissError, openPending, rail = false }: SyncNoticeProps) {
  const waiting = waitingText(pending);
  const refused = refusedText(pending);
  if (!sync.error && pending.reachable && !waiting && !refused) return null;
  return (
    <div className="flex flex-col gap-2 text-sm">
      {!pending.reachable && (
        <p role="status" className={cn('rounded-md px-3 py-2', rail ? 'bg-white/10 text-rail-fg' : 'bg-warn-soft text-warn-text')}>
          {offlineText(onPc)}
        </p>
      )}
      {refused && (
        <button type="button" onClick={openPending} className="rounded-md bg-danger px-3 py-2 text-left font-semibold text-on-color">
          {refused}: tocá para ver por qué
        </button>
      )}
      {waiting && (
        <button
          type="button"
          onClick={openPending}
          className={cn('rounded-md px-3 py-2 text-left font-semibold underline', rail ? 'bg-white/10 text-rail-fg' : 'bg-surface-2 text-fg')}
        >
          {waiting}
        </button>
      )}
      {sync.error && (
        <button type="button" onClick={dismissError} className="w-full rounded-md bg-danger-soft px-3 py-2 text-left text-danger-text">
          {sync.error} <span className="font-semibold underline">Cerrar</span>
        </button>
      )}
    </div>
  );
}
