// "Aspecto de la pantalla": light, dark or following the system, for this
// device only (kept in the browser, not in the shop's data).
import { useSyncExternalStore } from 'react';
import { resolveTheme, THEME_CHOICES } from '../../session/theme';
import { useThemePref } from '../../session/themeStore';
import { cn } from '../../session/ui/cn';

const DARK_QUERY = '(prefers-color-scheme: dark)';

function subscribeSystem(listener: () => void): () => void {
  if (typeof matchMedia !== 'function') return () => {};
  const mq = matchMedia(DARK_QUERY);
  mq.addEventListener('change', listener);
  return () => mq.removeEventListener('change', listener);
}

function systemDark(): boolean {
  return typeof matchMedia === 'function' && matchMedia(DARK_QUERY).matches;
}

export function AppearancePanel() {
  const [pref, choose] = useThemePref();
  const dark = useSyncExternalStore(subscribeSystem, systemDark);
  const resolved = resolveTheme(pref, dark);
  return (
    <fieldset className="rounded-lg border border-border p-3">
      <legend className="px-1 text-sm font-semibold">Aspecto de la pantalla</legend>
      <div className="grid gap-2 sm:grid-cols-3">
        {THEME_CHOICES.map((c) => {
          const chosen = c.value === pref;
          return (
            <label
              key={c.value}
              className={cn(
                'flex min-h-(--touch) cursor-pointer items-start gap-2 rounded-md border p-2',
                chosen ? 'border-accent bg-accent-soft' : 'border-border',
              )}
            >
              <input type="radio" name="tema" className="mt-1" checked={chosen} onChange={() => choose(c.value)} />
              <span>
                <span className="font-semibold">{c.label}</span>
                {chosen && <span className="sr-only"> (puesto)</span>}
                <span className="block text-sm text-fg-muted">{c.hint}</span>
              </span>
            </label>
          );
        })}
      </div>
      <p className="mt-2 text-sm text-fg-muted">
        Es una preferencia de esta computadora: no cambia nada de las ventas ni del inventario.
        {pref === 'auto' && ` Ahora está en ${resolved === 'dark' ? 'oscuro' : 'claro'} porque así está Windows.`}
      </p>
    </fieldset>
  );
}
