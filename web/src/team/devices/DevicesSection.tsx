// "Dispositivos" of the page Equipo: the devices waiting for the owner's
// approval, with their names and codes, and those that have access. Only the
// PC's own browser answers; the list follows new requests live.
import { useMemo, useState } from 'react';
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
    <section aria-labelledby="devices-title" className="section-drawn-when-seen rounded-xl border border-border bg-surface p-4">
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
  const { data } = useSession();
  const names = useMemo(() => new Map(data.users.map((u) => [u.id, u.name])), [data.users]);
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
              <PendingRow key={d.id} device={d} known={names.get(d.uid)} onAnswer={(action) => void answer(action, d.id)} />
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
                  <p className="text-sm text-fg-muted">
                    {names.get(d.uid) && names.get(d.uid) !== d.name ? `Es de ${names.get(d.uid)} · ` : ''}
                    Último uso: {dayTimeText(d.lastUsed)}
                  </p>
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

interface PendingRowProps {
  device: PendingDevice;
  /** The name of the person the device says it is, when that person already worked here. */
  known: string | undefined;
  onAnswer: (action: DeviceAnswer) => void;
}

function PendingRow({ device, known, onAnswer }: PendingRowProps) {
  return (
    <li className="flex flex-wrap items-center gap-3 px-3 py-2">
      <div className="min-w-0 flex-1">
        <p className="break-words font-semibold">{device.name}</p>
        <p className="text-sm text-fg-muted">
          Código <span className="font-mono text-base font-bold tracking-widest text-fg">{device.code}</span>
          {` · pidió acceso ${dayTimeText(device.at)}`}
        </p>
        {/* Approving gives the device that person's records and role: the owner must see whom it claims. */}
        {known !== undefined ? (
          <p className="text-sm font-semibold text-warn-text wrap-anywhere">
            {`Dice ser ${known || 'alguien sin nombre'}, que ya trabajó en el local: aprobalo solo si es su celular.`}
          </p>
        ) : (
          <p className="text-sm text-fg-muted">Persona nueva</p>
        )}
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
