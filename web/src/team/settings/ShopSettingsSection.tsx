// "Configuración del negocio" of the page Equipo (administrators): the shop's
// name, the day's goal, the combos' least margin, what a scale's label
// carries, the device's appearance, the logo and the blind cash count. Each
// field saves when it is left, and only what changed (setSettings).
import { Settings as SettingsIcon } from 'lucide';
import { SCALE_LAYOUTS, scaleLayout } from '../../counter/barcode/scaleLabel';
import { amountProblem, fieldText } from '../../session/records/amount';
import { useSession } from '../../session/SessionContext';
import { Field, inputClass } from '../../session/ui/Field';
import { Icon } from '../../session/ui/Icon';
import { cn } from '../../session/ui/cn';
import { AppearancePanel } from './AppearancePanel';
import { LogoBox } from './LogoBox';
import { SettingField } from './SettingField';
import { nonNegative, shopNameValue } from './settingValues';

export function ShopSettingsSection() {
  const { data, isAdmin, act } = useSession();
  if (!isAdmin) return null;
  const s = data.settings;
  return (
    <section aria-labelledby="settings-title" className="rounded-xl border border-border bg-surface p-4">
      <h2 id="settings-title" className="mb-3 flex items-center gap-2 text-lg font-bold">
        <Icon icon={SettingsIcon} size={20} />
        Configuración del negocio
      </h2>
      <div className="grid gap-4 md:grid-cols-3">
        <SettingField
          label="Nombre del kiosco"
          hint="Aparece en los informes y en el catálogo"
          stored={s.shopName}
          input={{ maxLength: 80, autoComplete: 'organization' }}
          onSave={(text) => {
            const name = shopNameValue(text);
            if (name === null) return 'El nombre no puede quedar vacío: quedó el anterior.';
            act.setSettings({ shopName: name });
            return '';
          }}
        />
        <SettingField
          label="Meta de ventas por día ($)"
          hint="0 = sin meta. Se ve como barra en la caja y en el inicio."
          stored={fieldText(s.dailyGoal)}
          input={{ inputMode: 'decimal', autoComplete: 'off' }}
          echo="money"
          onSave={(text) => {
            const goal = nonNegative(text);
            if (goal === null) return amountProblem(text);
            act.setSettings({ dailyGoal: goal });
            return '';
          }}
        />
        <SettingField
          label="Margen mínimo de los combos (%)"
          stored={fieldText(s.minComboMargin)}
          input={{ inputMode: 'decimal', autoComplete: 'off' }}
          echo="percent"
          onSave={(text) => {
            const margin = nonNegative(text, true);
            if (margin === null) return amountProblem(text, { percent: true });
            act.setSettings({ minComboMargin: margin });
            return '';
          }}
        />
      </div>
      <div className="mt-4">
        <Field
          label="Las etiquetas de la balanza (códigos que empiezan con 2) traen"
          hint="Configurá la balanza para que imprima el código del producto (el código interno, de hasta 5 números) y este dato. Al escanear la etiqueta en la caja se cobra lo que marca."
        >
          {(c) => (
            <select
              {...c}
              className={cn(inputClass, 'min-h-(--touch)')}
              value={scaleLayout(s.scaleLabel)}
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
      </div>
      <div className="mt-4 flex flex-col gap-4">
        <AppearancePanel />
        <LogoBox />
        <div className="rounded-lg border border-border p-3">
          <label className="flex items-start gap-3">
            <input
              type="checkbox"
              className="mt-1 size-5 shrink-0"
              checked={s.blindCount !== false}
              onChange={(e) => act.setSettings({ blindCount: e.target.checked })}
            />
            <span>
              <strong>Arqueo ciego</strong> al cerrar la caja
              <span className="block text-sm text-fg-muted">
                Primero contás la plata y la cargás; recién ahí el sistema muestra cuánto debería haber y la diferencia. Sirve para
                controlar la caja de verdad.
              </span>
            </span>
          </label>
        </div>
        <p className="text-sm text-fg-muted">El costo del envío y el WhatsApp del kiosco se configuran en “Pedidos”.</p>
      </div>
    </section>
  );
}
