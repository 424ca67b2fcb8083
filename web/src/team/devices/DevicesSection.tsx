// "Dispositivos" of the page Equipo: the devices waiting for the owner's
// approval, with their names and codes, and those that have access. Only the
// PC's own browser answers; the list follows new requests live.
import { useState } from 'react';
import { MonitorSmartphone } from 'lucide';
import { dayTimeText } from '../../session/format';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';
import { Icon } from '../../session/ui/Icon';
import { answerDevice, type ApprovedDevice, type DeviceAnswer, type PendingDevice } from './deviceApi';
import { refreshDevices, useDeviceLists } from './deviceWatch';

export function DevicesSection() {
  const { isOwner } = useSession();
  return (
    <section aria-labelledby="devices-title" className="mx-auto mb-6 max-w-2xl rounded-lg border border-border bg-surface p-4">
      <h2 id="devices-title" className="mb-1 flex items-center gap-2 text-lg font-bold">
        <Icon icon={MonitorSmartphone} size={20} />
        Dispositivos
      </h2>
      <p className="mb-3 text-sm text-fg-muted">
        Los celulares y otras PC del local piden acceso la primera vez que entran. Aprobá solo los que reconozcas: el
        código tiene que ser el mismo que muestra el dispositivo.
      </p>
      {isOwner ? <OwnerLists /> : <p>Los dispositivos se aprueban desde la PC del local.</p>}
    </section>
  );
}

function OwnerLists() {
  const lists = useDeviceLists();
  const [error, setError] = useState('');
  const [removing, setRemoving] = useState<ApprovedDevice | null>(null);
  const answer = async (action: DeviceAnswer, id: string) => {
    setError(await answerDevice(globalThis.fetch.bind(globalThis), action, id));
    await refreshDevices();
  };
  if (!lists) return <p className="text-fg-muted">Cargando los dispositivos…</p>;
  return (
    <div className="flex flex-col gap-4">
      {error && (
        <p role="alert" className="rounded-md border border-danger-line bg-danger-soft p-3 text-sm text-danger-text">
          {error}
        </p>
      )}
      <div>
        <h3 className="mb-2 font-semibold">Esperando aprobación</h3>
        {lists.pending.length === 0 ? (
          <p className="text-sm text-fg-muted">No hay pedidos de acceso.</p>
        ) : (
          <ul aria-label="Esperando aprobación" className="divide-y divide-border rounded-md border border-border">
            {lists.pending.map((d) => (
              <PendingRow key={d.id} device={d} onAnswer={(action) => void answer(action, d.id)} />
            ))}
          </ul>
        )}
      </div>
      <div>
        <h3 className="mb-2 font-semibold">Con acceso</h3>
        {lists.approved.length === 0 ? (
          <p className="text-sm text-fg-muted">Todavía no aprobaste ningún dispositivo.</p>
        ) : (
          <ul aria-label="Con acceso" className="divide-y divide-border rounded-md border border-border">
            {lists.approved.map((d) => (
              <li key={d.id} className="flex flex-wrap items-center gap-3 px-3 py-2">
                <div className="min-w-0 flex-1">
                  <p className="break-words font-semibold">{d.name}</p>
                  <p className="text-sm text-fg-muted">Último uso: {dayTimeText(d.lastUsed)}</p>
                </div>
                <Button variant="ghost" size="small" onClick={() => setRemoving(d)}>
                  Quitar acceso
                </Button>
              </li>
            ))}
          </ul>
        )}
      </div>
      {removing && (
        <Confirm
          title="Quitar acceso"
          text={
            <p className="wrap-anywhere">
              {`${removing.name} deja de ver y cargar datos ahora mismo. Para volver a entrar tiene que pedir acceso otra vez.`}
            </p>
          }
          confirmLabel="Quitar acceso"
          danger
          onConfirm={() => void answer('revoke', removing.id)}
          onClose={() => setRemoving(null)}
        />
      )}
    </div>
  );
}

function PendingRow({ device, onAnswer }: { device: PendingDevice; onAnswer: (action: DeviceAnswer) => void }) {
  return (
    <li className="flex flex-wrap items-center gap-3 px-3 py-2">
      <div className="min-w-0 flex-1">
        <p className="break-words font-semibold">{device.name}</p>
        <p className="text-sm text-fg-muted">
          Código <span className="font-mono text-base font-bold tracking-widest text-fg">{device.code}</span>
          {` · pidió acceso ${dayTimeText(device.at)}`}
        </p>
      </div>
      <div className="flex gap-2">
        <Button variant="success" size="small" onClick={() => onAnswer('approve')}>
          Aprobar
        </Button>
        <Button variant="ghost" size="small" onClick={() => onAnswer('reject')}>
          Rechazar
        </Button>
      </div>
    </li>
  );
}
