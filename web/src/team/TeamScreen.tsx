// The page Equipo: who works in the shop and with which role, their shifts
// and changes, the devices that may use the data, and for administrators the
// shop's settings and the removal of test data.
import { Info } from 'lucide';
import { useSession } from '../session/SessionContext';
import type { ScreenProps } from '../session/shell/screens';
import { Icon } from '../session/ui/Icon';
import { PageHeader } from '../session/ui/PageHeader';
import { ChangeLogSection } from './ChangeLogSection';
import { DevicesSection } from './devices/DevicesSection';
import { PurgeSection } from './purge/PurgeSection';
import { ShopSettingsSection } from './settings/ShopSettingsSection';
import { ShiftsSection } from './ShiftsSection';
import { TeamList } from './TeamList';

export function TeamScreen(_props: ScreenProps) {
  const { isOwner } = useSession();
  return (
    <section className="mx-auto flex max-w-4xl flex-col gap-4">
      <PageHeader title="Equipo y auditoría" subtitle="Quién entró, en qué turno y qué cambió" />
      <p className="flex items-start gap-2 rounded-lg border border-accent-line bg-accent-soft p-3 text-sm">
        <Icon icon={Info} size={18} className="mt-0.5 shrink-0 text-accent-text" />
        <span>
          Para sumar a alguien, conectá su celular al Wi-Fi del local y abrí en él la dirección que muestra{' '}
          {isOwner ? (
            <a href="/celulares" target="_blank" rel="noopener" className="font-bold text-accent-text underline">
              Conectar celulares
            </a>
          ) : (
            <strong>Conectar celulares</strong>
          )}{' '}
          en la PC. Ahí escribe su nombre y vos aprobás el dispositivo en “Dispositivos”. Cuando entre por primera vez va a elegir su
          nombre y aparece acá.
        </span>
      </p>
      <ShopSettingsSection />
      <PurgeSection />
      <TeamList />
      <DevicesSection />
      <ShiftsSection />
      <ChangeLogSection />
    </section>
  );
}
