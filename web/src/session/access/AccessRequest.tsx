// The start screen of a device the owner has not approved yet: the person's
// name (the owner sees who asks), then the code to compare on the PC while
// the device waits for the owner's answer.
import { useState, type FormEvent } from 'react';
import { LoaderCircle } from 'lucide';
import { useSession } from '../SessionContext';
import { Button } from '../ui/Button';
import { Icon } from '../ui/Icon';
import { NameField, WelcomeLine } from '../ui/NameField';

/** As many letters as the server accepts in a device's name. */
export const MAX_NAME = 60;

export function AccessRequest() {
  const { access } = useSession();
  const [editing, setEditing] = useState(false);
  if (access.status === 'pending' && !editing) return <Waiting onEdit={() => setEditing(true)} />;
  return <AskForm initial={access.name} onSent={() => setEditing(false)} />;
}

function AskForm({ initial, onSent }: { initial: string; onSent: () => void }) {
  const { access, act } = useSession();
  const [name, setName] = useState(initial);
  const [sent, setSent] = useState(false);
  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (!name.trim()) return;
    setSent(true);
    act.requestAccess(name);
    onSent();
  };
  const error = sent ? access.error : '';
  return (
    <form onSubmit={submit} className="flex flex-col gap-4">
      <WelcomeLine />
      {access.refused && (
        <p role="alert" className="rounded-md border border-warn-line bg-warn-soft p-3 text-sm text-warn-text">
          El dueño no aprobó este dispositivo, o el pedido venció. Podés pedirlo de nuevo.
        </p>
      )}
      <NameField
        value={name}
        error={error}
        hint="El dueño lo va a ver en la PC para aprobar este dispositivo."
        maxLength={MAX_NAME}
        onChange={(value) => {
          setName(value);
          setSent(false);
        }}
      />
      <Button type="submit" size="large" disabled={!name.trim()}>
        Continuar
      </Button>
    </form>
  );
}

function Waiting({ onEdit }: { onEdit: () => void }) {
  const { access } = useSession();
  return (
    <div className="flex flex-col items-center gap-3 py-2 text-center">
      <p className="w-full text-xl wrap-anywhere">
        Hola, <strong>{access.name}</strong>
      </p>
      <p className="font-semibold">Pedile al dueño que apruebe este dispositivo en la PC.</p>
      <dl className="w-full rounded-lg border border-accent-line bg-accent-soft px-4 py-3">
        <dt className="text-sm font-semibold text-accent-text">Código</dt>
        <dd className="font-mono text-4xl font-bold tracking-[0.3em] text-fg">{access.code}</dd>
      </dl>
      <p className="text-sm text-fg-muted">En la PC aparece tu nombre con este código: el dueño lo aprueba desde Equipo.</p>
      <p role="status" className="flex items-center gap-2 text-sm text-fg-muted">
        <Icon icon={LoaderCircle} size={18} className="animate-spin text-accent" />
        Esperando la aprobación…
      </p>
      <Button variant="ghost" onClick={onEdit}>
        Cambiar el nombre
      </Button>
    </div>
  );
}
