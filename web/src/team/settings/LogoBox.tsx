// "Logo del comercio": the picture shown in the menu, the catalog and the
// greeting. A chosen file is checked, shrunk and stored; "Quitar" removes it.
import { useRef, useState } from 'react';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { ShopLogo } from '../../session/ui/ShopLogo';
import { readLogo } from './logoFile';

export function LogoBox() {
  const { data, act } = useSession();
  const file = useRef<HTMLInputElement>(null);
  const [error, setError] = useState('');
  const [reading, setReading] = useState(false);
  const { shopName, logo } = data.settings;

  const chosen = async (picked: File | undefined) => {
    if (!picked) return;
    setReading(true);
    const result = await readLogo(picked);
    setReading(false);
    setError(result.error ?? '');
    if (result.logo) act.setSettings({ logo: result.logo });
  };

  return (
    <div className="flex flex-wrap items-center gap-3 rounded-lg border border-border p-3">
      <ShopLogo name={shopName} logo={logo} size={56} />
      <div className="min-w-0 flex-1">
        <p className="font-semibold">Logo del comercio</p>
        <p className="text-sm text-fg-muted">Se ve en el menú, en el catálogo y en la pantalla de inicio. Cuadrado queda mejor.</p>
        {error && (
          <p role="alert" className="text-sm text-danger-text">
            {error}
          </p>
        )}
      </div>
      <div className="flex gap-2">
        <Button variant="ghost" size="small" disabled={reading} onClick={() => file.current?.click()}>
          {reading ? 'Leyendo…' : 'Subir logo'}
        </Button>
        {logo !== '' && (
          <Button variant="ghost" size="small" onClick={() => act.setSettings({ logo: '' })}>
            Quitar
          </Button>
        )}
      </div>
      <input
        ref={file}
        type="file"
        accept="image/png,image/jpeg,image/webp,image/gif,image/bmp"
        aria-label="Archivo del logo"
        className="hidden"
        onChange={(e) => {
          void chosen(e.target.files?.[0]);
          e.target.value = '';
        }}
      />
    </div>
  );
}
