// The list of this device's actions not yet on the PC: each one waiting to be
// sent, or refused with the PC's reason and the choice to send it again or to
// discard it (after a confirmation).
import { useState } from 'react';
import { dayTimeText } from '../format';
import type { PendingItem, PendingView } from '../state/pendingList';
import { Button } from '../ui/Button';
import { Confirm } from '../ui/Confirm';
import { Dialog } from '../ui/Dialog';

interface PendingDialogProps {
  pending: PendingView;
  onPc: boolean;
  resend: (id: string) => void;
  discard: (id: string) => void;
  onClose: () => void;
}

export function PendingDialog({ pending, onPc, resend, discard, onClose }: PendingDialogProps) {
  const [discarding, setDiscarding] = useState<PendingItem | null>(null);
  return (
    <>
      <Dialog title="Sin enviar a la PC" onClose={onClose}>
        {pending.items.length === 0 ? (
          <p>Todo está guardado en la PC.</p>
        ) : (
          <>
            {pending.waiting > 0 && (
              <p className="mb-3 text-sm text-fg-muted">
                {pending.reachable
                  ? 'Se están enviando ahora.'
                  : onPc
                    ? 'Se envían solas cuando el programa del local vuelva a abrirse.'
                    : 'Se envían solas cuando vuelva la conexión con la PC del local.'}
              </p>
            )}
            <ul className="flex flex-col gap-2">
              {pending.items.map((item) => (
                <li key={item.id} className="rounded-md border border-border p-3">
                  <p className="font-semibold">{item.label}</p>
                  <p className="text-sm text-fg-muted">{dayTimeText(item.at)}</p>
                  {item.refused ? (
                    <>
                      <p className="mt-1 text-sm text-danger-text">La PC la rechazó: {item.reason}</p>
                      <div className="mt-2 flex flex-wrap gap-2">
                        <Button size="small" onClick={() => resend(item.id)}>
                          Enviar de nuevo
                        </Button>
                        <Button size="small" variant="danger" onClick={() => setDiscarding(item)}>
                          Descartar
                        </Button>
                      </div>
                    </>
                  ) : (
                    <p className="mt-1 text-sm">Esperando para enviar</p>
                  )}
                </li>
              ))}
            </ul>
          </>
        )}
      </Dialog>
      {discarding && (
        <Confirm
          title="Descartar"
          text={`¿Descartás “${discarding.label}”? No se va a guardar en la PC y no se puede deshacer.`}
          confirmLabel="Descartar"
          danger
          onConfirm={() => discard(discarding.id)}
          onClose={() => setDiscarding(null)}
        />
      )}
    </>
  );
}
