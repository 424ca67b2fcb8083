// "Configuración del negocio" of the page Equipo: the shop's settings that the
// counter and the intake read. For now, what a scale's label carries.
import { Scale } from 'lucide';
import { SCALE_LAYOUTS, scaleLayout } from '../../counter/barcode/scaleLabel';
import { useSession } from '../../session/SessionContext';
import { Field, inputClass } from '../../session/ui/Field';
import { Icon } from '../../session/ui/Icon';
import { cn } from '../../session/ui/cn';

export function ShopSettingsSection() {
  const { data, isAdmin, act } = useSession();
  if (!isAdmin) return null;
  return (
    <section aria-labelledby="settings-title" className="mx-auto mb-6 max-w-2xl rounded-lg border border-border bg-surface p-4">
      <h2 id="settings-title" className="mb-3 flex items-center gap-2 text-lg font-bold">
        <Icon icon={Scale} size={20} />
        Configuración del negocio
      </h2>
      <Field
        label="Las etiquetas de la balanza (códigos que empiezan con 2) traen"
        hint="Configurá la balanza para que imprima el código del producto (el código interno, de hasta 5 números) y este dato. Al escanear la etiqueta en la caja se cobra lo que marca."
      >
        {(c) => (
          <select
            {...c}
            className={cn(inputClass, 'min-h-(--touch)')}
            value={scaleLayout(data.settings.scaleLabel)}
            onChange={(e) => act.setSettings({ scaleLabel: e.target.value })}
          >
            {SCALE_LAYOUTS.map((l) => (
              <option key={l.key} value={l.key}>
                {l.label}
              </option>
            ))}
          </select>
        )}
      </Field>
    </section>
  );
}
