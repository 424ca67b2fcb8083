// The people who worked in the shop, with their role and last visit. On the
// shop's PC the owner makes others administrators or employees, and removes
// a person's access (every device approved as that person) at once.
import { UserX, Users } from 'lucide';
import { useState } from 'react';
import { dayTimeText } from '../session/format';
import { useSession } from '../session/SessionContext';
import { OWNER_ID } from '../session/records/ids';
import type { UserRecord } from '../session/records/types';
import { isAdministrator } from '../session/state/person';
import { Button } from '../session/ui/Button';
import { Confirm } from '../session/ui/Confirm';
import { EmptyState } from '../session/ui/EmptyState';
import { Icon } from '../session/ui/Icon';
import { answerDevice, type ApprovedDevice } from './devices/deviceApi';
import { refreshDevices, useDeviceLists } from './devices/deviceWatch';

export function TeamList() {
  const { isOwner } = useSession();
  return isOwner ? <OwnerTeamList /> : <People devices={null} />;
}

function OwnerTeamList() {
  const lists = useDeviceLists();
  return <People devices={lists?.approved ?? []} />;
}

/** `devices`: the approved devices (owner only), null elsewhere. */
function People({ devices }: { devices: ApprovedDevice[] | null }) {
  const { data, me, act } = useSession();
  const [removing, setRemoving] = useState<UserRecord | null>(null);
  const [error, setError] = useState('');
  const devicesOf = (uid: string) => devices?.filter((d) => d.uid === uid) ?? [];

  const removeAccess = async (person: UserRecord) => {
    let failed = '';
    for (const d of devicesOf(person.id)) failed ||= await answerDevice(globalThis.fetch.bind(globalThis), 'revoke', d.id);
    // An administrator's role would come back with a device approved as them later.
    if (!failed && data.admins.includes(person.id)) act.toggleAdmin(person.id);
    setError(failed);
    await refreshDevices();
  };

  return (
    <section aria-labelledby="team-title" className="section-drawn-when-seen rounded-xl border border-border bg-surface p-4">
      <h2 id="team-title" className="mb-3 flex items-center gap-2 text-lg font-bold">
        <Icon icon={Users} size={20} />
        Equipo
      </h2>
      {error && (
        <p role="alert" className="mb-2 rounded-md border border-danger-line bg-danger-soft p-3 text-sm text-danger-text">
          {error}
        </p>
      )}
      {data.users.length === 0 ? (
        <EmptyState icon={Users}>Todavía no entró nadie</EmptyState>
      ) : (
        <ul aria-label="Personas" className="divide-y divide-border">
          {data.users.map((u) => {
            const self = u.id === me?.id;
            // The administrators' list decides, as it does for the session (a stored role may be stale).
            const admin = isAdministrator(u.id, u.id === OWNER_ID, data.admins);
            const own = devicesOf(u.id);
            return (
              <li key={u.id} className="flex flex-wrap items-center gap-3 py-2">
                <span
                  aria-hidden="true"
                  className="inline-flex size-10 shrink-0 items-center justify-center rounded-full bg-accent-soft font-bold text-accent-text"
                >
                  {(u.name.trim()[0] ?? '?').toUpperCase()}
                </span>
                <div className="min-w-0 flex-1">
                  <p className="font-semibold wrap-anywhere">
                    {u.name || 'Sin nombre'}
                    {self && <span className="font-normal text-fg-muted"> (vos)</span>}
                  </p>
                  <p className="text-sm text-fg-muted">
                    {`${admin ? 'Administrador' : 'Empleado / Cajero'} · última vez ${dayTimeText(u.lastSeen)}`}
                  </p>
                </div>
                {devices !== null && !self && (
                  <div className="flex flex-wrap gap-2">
                    <Button variant="ghost" size="small" onClick={() => act.toggleAdmin(u.id)}>
                      {admin ? 'Pasar a empleado' : 'Hacer administrador'}
                    </Button>
                    {own.length > 0 && (
                      <Button variant="ghost" size="small" onClick={() => setRemoving(u)} aria-label={`Quitar acceso a ${u.name}`}>
                        <Icon icon={UserX} size={16} />
                        Quitar acceso
                      </Button>
                    )}
                  </div>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {removing && (
        <Confirm
          title="Quitar acceso"
          text={
            <p className="wrap-anywhere">
              {`${removing.name || 'Esa persona'} deja de ver y cargar datos ahora mismo en ${
                devicesOf(removing.id).length === 1 ? 'su dispositivo' : 'sus dispositivos'
              }. Lo que ya cargó queda a su nombre. Para volver a entrar tiene que pedir acceso otra vez.`}
            </p>
          }
          confirmLabel="Quitar acceso"
          danger
          onConfirm={() => void removeAccess(removing)}
          onClose={() => setRemoving(null)}
        />
      )}
    </section>
  );
}
