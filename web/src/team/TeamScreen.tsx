// The page Equipo. For now it holds the devices' approvals and the newest
// change-log entries; the team list, shifts and settings come later.
import { PageHeader } from '../session/ui/PageHeader';
import { RecentChanges } from '../session/shell/placeholders';
import type { ScreenProps } from '../session/shell/screens';
import { DevicesSection } from './devices/DevicesSection';

export function TeamScreen(_props: ScreenProps) {
  return (
    <section>
      <PageHeader title="Equipo" subtitle="Equipo, auditoría y configuración" />
      <DevicesSection />
      <RecentChanges />
    </section>
  );
}
