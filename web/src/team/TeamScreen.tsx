// The page Equipo. For now it holds the devices' approvals, the shop's scale
// setting and the newest change-log entries; the team list and shifts come later.
import { PageHeader } from '../session/ui/PageHeader';
import { RecentChanges } from '../session/shell/placeholders';
import type { ScreenProps } from '../session/shell/screens';
import { DevicesSection } from './devices/DevicesSection';
import { ShopSettingsSection } from './settings/ShopSettingsSection';

export function TeamScreen(_props: ScreenProps) {
  return (
    <section>
      <PageHeader title="Equipo" subtitle="Equipo, auditoría y configuración" />
      <DevicesSection />
      <ShopSettingsSection />
      <RecentChanges />
    </section>
  );
}
