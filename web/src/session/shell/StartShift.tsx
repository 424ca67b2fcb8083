// The start-shift screen: connecting, no connection, the name form or the
// greeting with "Iniciar turno", depending on the session's phase.
import { useState, type FormEvent } from 'react';
import { LoaderCircle, TriangleAlert } from 'lucide';
import { AccessRequest } from '../access/AccessRequest';
import { roleLabel } from '../records/lists';
import { useSession } from '../SessionContext';
import { Button } from '../ui/Button';
import { Field, inputClass } from '../ui/Field';
import { Icon } from '../ui/Icon';
import { NameField, WelcomeLine } from '../ui/NameField';
import { ShopLogo } from '../ui/ShopLogo';
import { APP_NAME, NOTICE, TAGLINE } from './appText';

export function StartShift() {
  const { phase, data, sync, publicShop } = useSession();
  // A device waiting for approval has no records yet: the public catalog names the shop.
  const shopName = (data.settings.shopName || publicShop.shopName).trim();
  const logo = data.settings.logo || publicShop.logo;
  return (
    <main className="flex min-h-dvh items-center justify-center bg-[radial-gradient(ellipse_at_top,var(--accent-soft),var(--bg)_70%)] p-4">
      <section className="w-full max-w-md rounded-xl border border-border bg-surface shadow-lg">
        <header className="flex flex-col items-center gap-1 px-6 pt-8 pb-4 text-center">
          <ShopLogo name={shopName} logo={logo} size={74} className="mb-3" />
          <h1 className="text-2xl font-bold tracking-tight">{shopName || APP_NAME}</h1>
          {shopName && <p className="font-semibold text-fg-muted">{APP_NAME}</p>}
          <p className="text-sm text-accent-text">{TAGLINE}</p>
        </header>
        <div className="px-6 pb-6">
          {phase === 'access' && <AccessRequest />}
          {phase === 'loading' && <Connecting error={sync.error} />}
          {phase === 'nodb' && <NoConnection error={sync.error} />}
          {phase === 'name' && <NameForm />}
          {(phase === 'off' || phase === 'on') && <Greeting />}
        </div>
        <footer className="border-t border-border px-6 py-3 text-center text-xs text-fg-muted">{NOTICE}</footer>
      </section>
    </main>
  );
}

function Connecting({ error }: { error: string }) {
  return (
    <div className="flex flex-col items-center gap-3 py-4 text-fg-muted">
      <Icon icon={LoaderCircle} size={32} className="animate-spin text-accent" />
      <p role="status">Conectando con la base de datos…</p>
      {error && (
        <p role="alert" className="w-full rounded-md border border-danger-line bg-danger-soft p-3 text-sm text-danger-text">
          {error}
        </p>
      )}
    </div>
  );
}

function NoConnection({ error }: { error: string }) {
  return (
    <div role="alert" className="flex flex-col items-center gap-2 py-2 text-center">
      <Icon icon={TriangleAlert} size={36} className="text-warn" />
      <h2 className="text-lg font-bold">No se pudo conectar con la PC del local</h2>
      <p className="text-fg-muted">
        {'Revisá que el programa esté abierto en la PC y que este dispositivo esté en la misma red Wi-Fi. '}
        {error}
      </p>
    </div>
  );
}

function NameForm() {
  const { ident, data, act } = useSession();
  const [name, setName] = useState(ident?.profileName ?? '');
  const [shop, setShop] = useState('');
  const askShop = data.settings.shopName.trim() === '';
  const submit = (e: FormEvent) => {
    e.preventDefault();
    if (!name.trim()) return;
    act.saveName(name);
    if (askShop && shop.trim()) act.setSettings({ shopName: shop.trim() });
  };
  return (
    <form onSubmit={submit} className="flex flex-col gap-4">
      <WelcomeLine />
      <NameField value={name} onChange={setName} />
      {askShop && (
        <Field
          label="Nombre de tu negocio"
          hint="Es el que va a figurar en el ticket y en el catálogo. Si lo dejás en blanco, lo cargás después en Equipo."
        >
          {(control) => (
            <input
              {...control}
              className={inputClass}
              value={shop}
              placeholder="Ej: Kiosco La Esquina"
              autoComplete="organization"
              onChange={(e) => setShop(e.target.value)}
            />
          )}
        </Field>
      )}
      <Button type="submit" size="large" disabled={!name.trim()}>
        Continuar
      </Button>
    </form>
  );
}

function Greeting() {
  const { me, isAdmin, act } = useSession();
  return (
    <div className="flex flex-col items-center gap-2 py-2 text-center">
      <p className="w-full text-xl wrap-anywhere">
        Hola, <strong>{me?.name}</strong>
      </p>
      <p className="text-fg-muted">Perfil: {roleLabel(isAdmin)}</p>
      <Button size="large" className="mt-3 w-full" autoFocus onClick={() => act.startShift()}>
        Iniciar turno
      </Button>
    </div>
  );
}
