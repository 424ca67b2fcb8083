// The reports page until it has its other tabs: its tab "Cierre de caja".
import type { ScreenProps } from '../../session/shell/screens';
import { PageHeader } from '../../session/ui/PageHeader';
import { Tabs } from '../../session/ui/Tabs';
import { CashClosingCard } from './CashClosingCard';

export function ClosingPage(_props: ScreenProps) {
  return (
    <section className="mx-auto max-w-3xl">
      <PageHeader title="Informes" subtitle="Números del día y del mes" />
      <div className="mb-4">
        <Tabs tabs={[{ key: 'dia', label: 'Cierre de caja' }]} value="dia" onChange={() => undefined} fill={false} label="Informes" />
      </div>
      <CashClosingCard />
    </section>
  );
}
